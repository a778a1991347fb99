#pragma once
// Static access to the installed SocialService, as game code reads it:
//   platform::Social::Init([] { ... });
// Optional (see ServiceLocator.h): with none installed it behaves as an SDK that
// is switched off: never initialised, no calls back.
#include <functional>
#include <utility>

#include "platform/core/ServiceLocator.h"
#include "platform/sdk/SocialService.h"

namespace platform {

class Social {
 public:
  static bool IsInitialized() {
    SocialService* sdk = ServiceLocator<SocialService>::TryGet();
    return sdk && sdk->IsInitialized();
  }
  static void Init(std::function<void()> onInitComplete) {
    if (SocialService* sdk = ServiceLocator<SocialService>::TryGet()) sdk->Init(std::move(onInitComplete));
  }
  static void ActivateApp() {
    if (SocialService* sdk = ServiceLocator<SocialService>::TryGet()) sdk->ActivateApp();
  }
};

}  // namespace platform
