#pragma once
// Switches the running scene's UI event system on or off, and with it every
// pointer notification: buttons, the touch hub and all that listens to it.
// The pinch's own per-frame step goes on, since it reads the touches directly.
// Lives for the whole program; the cached event system is looked up again once
// the scene that held it is gone.
#include "platform/ui/EventSystem.h"
#include "platform/core/Ref.h"

class EventSystemUtility {
 public:
  EventSystemUtility() = delete;

  static void SetActiveInput(bool active);

 private:
  static platform::Ref<platform::EventSystem>& eventSystem();
};
