#pragma once
// Haptics without a vibrator: every pulse is written to the log at debug level
// ("haptic pulse light impact fallback=0") and kept, in order, for tests to read.
// The backend of headless runs and of machines without a rumble device.
#include <vector>

#include "platform/haptics/HapticsService.h"

namespace platform {

class RecordingHaptics final : public HapticsService {
 public:
  struct RecordedPulse {
    int kind;
    bool allowFallback;
    bool operator==(const RecordedPulse&) const = default;
  };

  void Pulse(int kind, bool allowFallback) override;

  const std::vector<RecordedPulse>& pulses() const { return pulses_; }
  void Clear() { pulses_.clear(); }

 private:
  std::vector<RecordedPulse> pulses_;
};

}  // namespace platform
