#pragma once
// The analytics SDK as the game uses it: one initialise call that reads the
// SDK's own configuration. Main thread only; nothing leaves this machine.
// Optional (see ServiceLocator.h); the game calls it through Analytics.
#include "platform/core/ServiceLocator.h"

namespace platform {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // Every call reaches the SDK; it decides what a repeated call means.
  virtual void Initialize() = 0;
};


}  // namespace platform
