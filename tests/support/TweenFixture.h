#pragma once
// An EngineFixture whose tween system ticks in the animation phase and is the
// installed TweenService, as the game's composition root sets them up.
#include <utility>

#include "platform/core/ServiceLocator.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"

namespace testing_support {

// A base of its own so that it is built before the fixture's engine and outlives
// it: the scene torn down with the engine still finds the tween service.
struct InstalledTweens {
  platform::TweenSystem tweens_;
  platform::ScopedService<platform::TweenService> tweenScope_{tweens_};
};

class TweenFixture : protected InstalledTweens, public EngineFixture {
 protected:
  explicit TweenFixture(platform::Engine::SceneBuilder builder = [](int, platform::Scene&) {}, int sceneCount = 1)
      : EngineFixture(std::move(builder), sceneCount) {
    tweensTick_ = engine_.AddSystem(platform::FramePhase::Animation, tweens_);
  }

  platform::SystemRegistration tweensTick_;
};

}  // namespace testing_support
