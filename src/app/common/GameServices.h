#pragma once
// The services a run of the game installs, whichever backends it picked: the
// store, the content's assets, input, audio, haptics and the two SDKs come in
// from the caller; the tweens, the input frame and the navigation are the
// bundle's own. All are installed while the bundle lives, and AttachTo adds the
// frame systems to an engine in the order the frame wants them. Build it before
// the engine and let the engine go first.
#include "platform/AssetLibrary.h"
#include "platform/Engine.h"
#include "platform/HapticsService.h"
#include "platform/InputFrameSystem.h"
#include "platform/InputState.h"
#include "platform/LocalAnalyticsSdk.h"
#include "platform/LocalSocialSdk.h"
#include "platform/PreferenceStore.h"
#include "platform/RecastNavigation.h"
#include "platform/ServiceLocator.h"
#include "platform/TweenSystem.h"
#include "platform/VoiceAudioService.h"

namespace app {

struct Backends {
  platform::PreferenceStore& store;
  platform::AssetLibrary& assets;
  platform::InputState& input;
  platform::VoiceAudioService& audio;
  platform::HapticsService& haptics;
  platform::LocalSocialSdk& social;
  platform::LocalAnalyticsSdk& analytics;
};

class GameServices {
 public:
  explicit GameServices(const Backends& backends);
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  void AttachTo(platform::Engine& engine);
  platform::RecastNavigation& navigation() { return navigation_; }

 private:
  Backends backends_;
  platform::TweenSystem tweens_;
  platform::InputFrameSystem inputFrame_;
  platform::RecastNavigation navigation_;
  platform::ScopedService<platform::PreferenceStore> storeScope_{backends_.store};
  platform::ScopedService<platform::AssetLibrary> assetsScope_{backends_.assets};
  platform::ScopedService<platform::InputService> inputScope_{backends_.input};
  platform::ScopedService<platform::AudioService> audioScope_{backends_.audio};
  platform::ScopedService<platform::HapticsService> hapticsScope_{backends_.haptics};
  platform::ScopedService<platform::SocialSdk> socialScope_{backends_.social};
  platform::ScopedService<platform::AnalyticsSdk> analyticsScope_{backends_.analytics};
  platform::ScopedService<platform::TweenService> tweensScope_{tweens_};
  platform::ScopedService<platform::NavigationService> navigationScope_{navigation_};
};

}  // namespace app
