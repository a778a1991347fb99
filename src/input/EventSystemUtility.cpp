/*
 * Enables or disables the UI event system through one cached reference shared by all calls; with
 * none to be found, a call only logs a warning.
 */
#include "input/EventSystemUtility.h"

#include <string>

#include "platform/core/Log.h"

// Filled on first use: before that no scene exists to look in.
platform::Ref<platform::EventSystem>& EventSystemUtility::eventSystem() {
  static platform::Ref<platform::EventSystem> cached = platform::EventSystem::current();
  return cached;
}

void EventSystemUtility::SetActiveInput(bool active) {
  platform::Ref<platform::EventSystem>& cached = eventSystem();
  // An empty cache is looked up again on each call, so a failed first lookup is not final.
  if (!cached) cached = platform::EventSystem::current();
  if (!cached) {
    platform::Log::Warning(std::string("SetActiveInput(") + (active ? "true" : "false") +
                           "): the scene has no UI event system");
    return;
  }
  cached->SetEnabled(active);
}
