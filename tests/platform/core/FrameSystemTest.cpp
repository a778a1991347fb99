/*
 * Checks that an engine ticks an added system once a frame for as long as its SystemRegistration
 * lives, and that the registration may outlive the engine.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

struct CountingSystem : platform::FrameSystem {
  int ticks = 0;
  void Tick() override { ++ticks; }
};

using FrameSystems = testing_support::EngineFixture;

TEST_F(FrameSystems, ASystemIsTickedUntilItsRegistrationGoes) {
  EmptyScene();
  CountingSystem system;
  {
    platform::SystemRegistration registration = engine_.AddSystem(platform::FramePhase::Animation, system);
    Step(2);
    // Ownership passes to moved, so the third tick below still comes after the old handle is
    // reset. The end of the block destroys moved, which removes the system.
    platform::SystemRegistration moved = std::move(registration);
    registration.Reset();  // moved from: it no longer speaks for the system
    Step();
    EXPECT_EQ(system.ticks, 3);
  }
  Step();
  EXPECT_EQ(system.ticks, 3) << "ticked after its registration went";
}

TEST(FrameSystemRegistration, ARegistrationThatOutlivesItsEngineHasNothingToRemove) {
  CountingSystem system;
  platform::SystemRegistration registration;
  {
    platform::Engine engine([](int, platform::Scene&) {}, 1);
    // Assigned to a variable outside the block, so the engine is destroyed first.
    registration = engine.AddSystem(platform::FramePhase::Render, system);
    engine.LoadEmptyScene();
    engine.RunFrame(1.0f / 60.0f);
  }
  EXPECT_EQ(system.ticks, 1);
  registration.Reset();  // must not reach the freed engine (the sanitizer build catches it)
}

}  // namespace
