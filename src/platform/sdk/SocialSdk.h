#pragma once
// The social SDK as the game uses it: is-initialised, initialise with a
// completion handler, activate-app. Calls are on the SDK as a whole, from the
// main thread. Whatever an implementation sends or records stays on this machine.
#include <functional>
#include <utility>

#include "platform/core/ServiceLocator.h"

namespace platform {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;

  // True once initialisation has succeeded in this run of the program.
  virtual bool IsInitialized() const = 0;
  // Starts initialisation. `onInitComplete` runs once on the main thread, at a
  // later frame, when initialisation has finished, whether or not it succeeded
  // (ask IsInitialized). An SDK that is switched off never starts, so it never
  // calls back and stays uninitialised.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  // Reports that the app has been activated (once per scene start, say).
  virtual void ActivateApp() = 0;
};

// The game's access to the installed social SDK. With none installed it behaves
// as one that is switched off: never initialised, no calls back.
class Social {
 public:
  static bool IsInitialized() {
    SocialSdk* sdk = ServiceLocator<SocialSdk>::TryGet();
    return sdk && sdk->IsInitialized();
  }
  static void Init(std::function<void()> onInitComplete) {
    if (SocialSdk* sdk = ServiceLocator<SocialSdk>::TryGet()) sdk->Init(std::move(onInitComplete));
  }
  static void ActivateApp() {
    if (SocialSdk* sdk = ServiceLocator<SocialSdk>::TryGet()) sdk->ActivateApp();
  }
};

}  // namespace platform
