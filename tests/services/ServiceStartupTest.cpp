/*
 * Checks which SDK calls FBInit and GA_init make, and in what order, as scenes load and reload.
 * The fakes write into the fixture's one call list, which a test empties with TakeCalls after each
 * stage so that the next comparison covers new calls only. Social initialisation stays pending
 * until a test calls FinishInit, so a reload can be placed before or after it. A log capture
 * lasting the whole test shows which paths stay quiet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceLocator.h"
#include "services/FBInit.h"
#include "services/GA_init.h"
#include "services/FakeSdks.h"
#include "support/EngineFixture.h"

namespace {

using platform::LogLevel;
using services_testing::FakeAnalyticsSdk;
using services_testing::FakeSocialSdk;
using Calls = std::vector<std::string>;

void AddServiceObjects(int, platform::Scene& scene) {
  platform::GameObject& services = scene.CreateGameObject("Services");
  services.AddComponent<FBInit>();
  services.AddComponent<GA_init>();
}

// The game's scene reduced to its two start-up components, reloaded like a level.
class ServiceStartup : public testing_support::EngineFixture {
 protected:
  explicit ServiceStartup(bool initSucceeds = true)
      : EngineFixture(AddServiceObjects), social_(calls_, initSucceeds), analytics_(calls_),
        socialScope_(social_), analyticsScope_(analytics_) {}

  // Loads the first scene and runs its first frame (start steps).
  void StartGame() {
    engine_.LoadSceneNow(0);
    Step();
  }
  // Next level: the scene is reloaded at the end of a frame, started in the next.
  void ReloadScene() {
    platform::SceneManager::LoadScene(0);
    Step(2);
  }
  Calls TakeCalls() { return std::exchange(calls_, {}); }

  // Declared before the fakes, which hold references to this list.
  Calls calls_;
  FakeSocialSdk social_;
  FakeAnalyticsSdk analytics_;
  platform::ScopedService<platform::SocialService> socialScope_;
  platform::ScopedService<platform::AnalyticsService> analyticsScope_;
  platform::LogCapture log_;
};

class ServiceStartupWithFailingSdk : public ServiceStartup {
 protected:
  ServiceStartupWithFailingSdk() : ServiceStartup(false) {}
};

TEST_F(ServiceStartup, TheFirstSceneInitialisesAndActivatesOnceInitialisationEnds) {
  // Loading and stepping are kept apart here, unlike in StartGame, to show that social starts on
  // creation and analytics in the first frame.
  engine_.LoadSceneNow(0);
  EXPECT_EQ(TakeCalls(), Calls{"social.Init"});  // in the creation hook, before any frame
  Step();
  EXPECT_EQ(TakeCalls(), Calls{"analytics.Initialize"});
  social_.FinishInit();
  EXPECT_EQ(TakeCalls(), Calls{"social.ActivateApp"});
  Step(3);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ServiceStartup, LaterScenesActivateAtOnceWithoutInitialising) {
  StartGame();
  social_.FinishInit();
  TakeCalls();
  // Three reloads show that activation happens once per scene and not just after the first reload.
  for (int level = 2; level <= 4; ++level) {
    SCOPED_TRACE(level);
    ReloadScene();
    EXPECT_EQ(TakeCalls(), (Calls{"social.ActivateApp", "analytics.Initialize"}));
  }
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ServiceStartup, AReloadBeforeInitialisationEndsActivatesOnlyThroughTheLiveScene) {
  StartGame();
  ReloadScene();  // the first scene's FBInit is gone before the SDK calls back
  EXPECT_EQ(TakeCalls(), (Calls{"social.Init", "analytics.Initialize", "social.Init", "analytics.Initialize"}));
  ASSERT_EQ(social_.pendingInits(), 2u);
  // Both waiting handlers run now, yet one activation is expected: the handler from the replaced
  // scene must do nothing.
  social_.FinishInit();
  EXPECT_EQ(TakeCalls(), Calls{"social.ActivateApp"});
}

TEST_F(ServiceStartup, EveryAnalyticsStartReachesTheSdkIncludingTheBoundOne) {
  StartGame();
  TakeCalls();
  // Calls the method directly, as a bound event would. The reload below asks for social.Init again
  // because FinishInit has not run in this test.
  platform::SceneManager::GetActiveScene().FindObjectOfType<GA_init>()->Initilized_GA();
  ReloadScene();
  EXPECT_EQ(TakeCalls(), (Calls{"analytics.Initialize", "social.Init", "analytics.Initialize"}));
}

TEST_F(ServiceStartupWithFailingSdk, AFailureCostsOneLineAndTheNextSceneTriesAgain) {
  StartGame();
  // The handler still runs on failure, but IsInitialized stays false; that is what makes the
  // reload below ask for Init again.
  social_.FinishInit();
  EXPECT_EQ(log_.Texts(LogLevel::Warning), std::vector<std::string>{"Failed to initialize the social SDK"});
  EXPECT_EQ(log_.Lines().size(), 1u);
  Step(5);
  EXPECT_EQ(TakeCalls(), (Calls{"social.Init", "analytics.Initialize"}));  // no activate-app, no retry

  ReloadScene();
  EXPECT_EQ(TakeCalls(), (Calls{"social.Init", "analytics.Initialize"}));
}

// Uses no fixture, so neither SDK is installed as a service and the components must cope with
// finding none.
TEST(ServiceStartupWithoutSdks, RunsQuietlyWhenNoSdkIsInstalled) {
  platform::LogCapture log;
  platform::Engine engine(AddServiceObjects, 1);
  engine.LoadSceneNow(0);
  for (int frame = 0; frame < 3; ++frame) engine.RunFrame(1 / 60.f);
  platform::SceneManager::LoadScene(0);
  engine.RunFrame(1 / 60.f);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
