#pragma once
// Static access to the installed AnalyticsService, as game code reads it:
//   platform::Analytics::Initialize();
// Optional (see ServiceLocator.h): with none installed the call is dropped.
#include "platform/core/ServiceLocator.h"
#include "platform/sdk/AnalyticsService.h"

namespace platform {

class Analytics {
 public:
  static void Initialize() {
    if (AnalyticsService* sdk = ServiceLocator<AnalyticsService>::TryGet()) sdk->Initialize();
  }
};

}  // namespace platform
