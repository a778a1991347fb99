#pragma once
// Static access to the installed HapticsService, as game code reads it:
//   platform::Haptics::Pulse(HapticsService::LightImpact, false);
// Without an installed service a pulse is dropped.
#include "platform/haptics/HapticsService.h"

namespace platform {

class Haptics {
 public:
  static void Pulse(int kind, bool allowFallback) {
    if (HapticsService* service = HapticsLocator::TryGet()) service->Pulse(kind, allowFallback);
  }
};

}  // namespace platform
