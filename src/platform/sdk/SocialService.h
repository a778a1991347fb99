#pragma once
// The social SDK as the game uses it: is-initialised, initialise with a
// completion handler, activate-app. Calls are on the SDK as a whole, from the
// main thread. Whatever an implementation sends or records stays on this machine.
// Optional (see ServiceLocator.h); the game calls it through Social.
#include <functional>
#include <utility>

#include "platform/core/ServiceLocator.h"

namespace platform {

class SocialService {
 public:
  virtual ~SocialService() = default;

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


}  // namespace platform
