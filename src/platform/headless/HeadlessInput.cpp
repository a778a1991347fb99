/*
 * Queues the script events that are due, advancing next_ so that none plays twice.
 */
#include "platform/headless/HeadlessInput.h"

#include "platform/core/Time.h"

namespace platform {

void HeadlessInput::CollectEvents() {
  const long long frame = Time::frameCount();
  while (next_ < script_.size() && script_[next_].frame <= frame) Queue(script_[next_++].event);
}

}  // namespace platform
