#pragma once
// The vibrator. A pulse is fire-and-forget; the kinds are the game's integers:
//   0 selection, 1 success, 2 warning, 3 failure,
//   4 light impact, 5 medium impact, 6 heavy impact, 7 none (no pulse).
// allowFallback lets a device without the kind's own feel play a plain vibration
// instead. Main thread only; any phase of the frame. Optional (see
// ServiceLocator.h); the game pulses it through Haptics.
#include <string>

#include "platform/core/ServiceLocator.h"

namespace platform {

class HapticsService {
 public:
  enum Kind : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
  };

  virtual ~HapticsService() = default;
  virtual void Pulse(int kind, bool allowFallback) = 0;

  // "selection" ... "none"; "kind <n>" for a number outside the list.
  static std::string KindName(int kind);
};

}  // namespace platform
