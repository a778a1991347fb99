/*
 * Init writes its record line at once and queues the handler with the frame number. Tick later
 * takes the entries from earlier frames and completes them.
 */
#include "platform/sdk/LocalSocialSdk.h"

#include "platform/core/Time.h"

namespace platform {

LocalSocialSdk::LocalSocialSdk(std::string recordPath, bool enabled)
    : record_(std::move(recordPath)), enabled_(enabled) {}

void LocalSocialSdk::Init(std::function<void()> onInitComplete) {
  if (!enabled_) return;
  const bool recorded = record_.Append("social initialise");
  pending_.push_back({Time::frameCount(), recorded, std::move(onInitComplete)});
}

void LocalSocialSdk::ActivateApp() {
  if (enabled_) record_.Append("social activate-app");
}

void LocalSocialSdk::Tick() {
  // Handlers may ask again (a new Init); those wait for a later frame.
  std::vector<PendingInit> due;
  std::vector<PendingInit> later;
  for (PendingInit& init : pending_)
    (init.requestedInFrame < Time::frameCount() ? due : later).push_back(std::move(init));
  // Stored before any handler runs, so an Init made inside one joins pending_ without disturbing
  // the loop over due.
  pending_ = std::move(later);
  for (PendingInit& init : due) {
    // Set before the callback, so the handler can already ask IsInitialized.
    if (init.recorded) initialized_ = true;
    if (init.onInitComplete) init.onInitComplete();
  }
}

}  // namespace platform
