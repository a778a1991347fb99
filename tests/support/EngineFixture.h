/*
 * Builds an engine on top of installed preference and asset services, and puts the global clock
 * and random source into a known state for each test. Derived fixtures pass a scene builder, then
 * drive frames through Step.
 */
#pragma once
// A running Engine with an empty scene, a memory preference store and a seeded
// random source: the starting point of simulation tests.
#include <gtest/gtest.h>

#include <memory>

#include "platform/content/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefsService.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
 protected:
  explicit EngineFixture(platform::Engine::SceneBuilder builder = [](int, platform::Scene&) {}, int sceneCount = 1)
      : store_(platform::CreateMemoryPreferenceStore()),
        storeScope_(*store_),
        assets_(TOWNSPOT_TEST_FIXTURES),
        assetsScope_(assets_),
        engine_(std::move(builder), sceneCount) {
    // Time and Random are shared by the whole process, so without this a test would depend on
    // those run before it.
    platform::Time::Reset();
    platform::Random::Seed(1234);
  }
  ~EngineFixture() override { platform::Time::Reset(); }

  platform::Scene& EmptyScene() { return engine_.LoadEmptyScene(); }
  void Step(int frames = 1, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine_.RunFrame(seconds);
  }
  platform::Scene& scene() { return engine_.activeScene(); }

  // The engine comes last so that it is destroyed first, while both services are still installed.
  std::unique_ptr<platform::PlayerPrefsService> store_;
  platform::ScopedService<platform::PlayerPrefsService> storeScope_;
  platform::AssetLibrary assets_;
  platform::ScopedService<platform::AssetLibrary> assetsScope_;
  platform::Engine engine_;
};

}  // namespace testing_support
