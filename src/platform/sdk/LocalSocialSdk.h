#pragma once
// A social SDK that stays on this machine: each call is a line in the services
// record file. Initialisation completes like a real SDK's, at a later frame:
// install it as a FrameSystem in the Input phase, where it runs the completion
// handlers of initialisations asked for in earlier frames. It succeeds when its
// "initialise" line could be recorded.
// Switched off (`enabled` false) it records nothing, never becomes initialised
// and never calls back, so the game runs quietly without it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/sdk/ServiceRecordFile.h"
#include "platform/sdk/SocialService.h"

namespace platform {

class LocalSocialSdk : public SocialService, public FrameSystem {
 public:
  LocalSocialSdk(std::string recordPath, bool enabled);

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;

  // Input phase: finishes the initialisations asked for before this frame.
  void Tick() override;

  bool enabled() const { return enabled_; }

 private:
  struct PendingInit {
    std::int64_t requestedInFrame;
    bool recorded;
    std::function<void()> onInitComplete;
  };

  ServiceRecordFile record_;
  bool enabled_;
  bool initialized_ = false;
  std::vector<PendingInit> pending_;
};

}  // namespace platform
