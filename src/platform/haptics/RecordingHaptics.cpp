/*
 * Logs each pulse, then appends it to a list that grows until Clear is called.
 */
#include "platform/haptics/RecordingHaptics.h"

#include "platform/core/Log.h"

namespace platform {

void RecordingHaptics::Pulse(int kind, bool allowFallback) {
  Log::Debug("haptic pulse " + KindName(kind) + " fallback=" + (allowFallback ? "1" : "0"));
  pulses_.push_back({kind, allowFallback});
}

}  // namespace platform
