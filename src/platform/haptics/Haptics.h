#pragma once
// Static access to the installed HapticsService, as game code reads it:
//   platform::Haptics::Pulse(HapticsService::LightImpact, false);
// Optional (see ServiceLocator.h): without an installed service a pulse is dropped.
#include "platform/haptics/HapticsService.h"

namespace platform {

class Haptics {
 public:
  static void Pulse(int kind, bool allowFallback) {
    if (HapticsService* service = ServiceLocator<HapticsService>::TryGet()) service->Pulse(kind, allowFallback);
  }
};

}  // namespace platform
