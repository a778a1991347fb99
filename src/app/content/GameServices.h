#pragma once
// The services a run of the game installs, whichever backends it picked: the
// store, the content's assets, input, audio, haptics and the two SDKs come in
// from the caller; the tweens, the input frame, the navigation and traffic are the
// bundle's own. All are installed while the bundle lives, and AttachTo adds the
// frame systems to an engine in the order the frame wants them. Build it before
// the engine and let the engine go first.
#include <vector>

#include "platform/content/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsService.h"
#include "platform/ui/InputFrameSystem.h"
#include "platform/input/InputState.h"
#include "platform/sdk/LocalAnalyticsSdk.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/store/PlayerPrefsService.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/core/ServiceLocator.h"
#include "platform/tween/TweenSystem.h"
#include "platform/audio/VoiceAudioService.h"

namespace app {

struct Backends {
  platform::PlayerPrefsService& store;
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
  platform::TrafficSystem& traffic() { return traffic_; }

 private:
  Backends backends_;
  platform::TweenSystem tweens_;
  platform::InputFrameSystem inputFrame_;
  platform::RecastNavigation navigation_;  // the mesh and its path queries
  platform::TrafficSystem traffic_{navigation_};  // moves every agent
  platform::ScopedService<platform::PlayerPrefsService> storeScope_{backends_.store};
  platform::ScopedService<platform::AssetLibrary> assetsScope_{backends_.assets};
  platform::ScopedService<platform::InputService> inputScope_{backends_.input};
  platform::ScopedService<platform::AudioService> audioScope_{backends_.audio};
  platform::ScopedService<platform::HapticsService> hapticsScope_{backends_.haptics};
  platform::ScopedService<platform::SocialService> socialScope_{backends_.social};
  platform::ScopedService<platform::AnalyticsService> analyticsScope_{backends_.analytics};
  platform::ScopedService<platform::TweenService> tweensScope_{tweens_};
  platform::ScopedService<platform::NavigationService> navigationScope_{traffic_};
  std::vector<platform::SystemRegistration> ticks_;  // last, so they go before the systems they tick
};

}  // namespace app
