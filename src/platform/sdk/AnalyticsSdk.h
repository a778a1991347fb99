#pragma once
// The analytics SDK as the game uses it: one initialise call that reads the
// SDK's own configuration. Main thread only; nothing leaves this machine.
#include "platform/core/ServiceLocator.h"

namespace platform {

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  // Every call reaches the SDK; it decides what a repeated call means.
  virtual void Initialize() = 0;
};

// The game's access to the installed analytics SDK; a no-op with none installed.
class Analytics {
 public:
  static void Initialize() {
    if (AnalyticsSdk* sdk = ServiceLocator<AnalyticsSdk>::TryGet()) sdk->Initialize();
  }
};

}  // namespace platform
