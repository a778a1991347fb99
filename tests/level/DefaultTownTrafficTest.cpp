/*
 * Drives the shipped main scene without a window into its parts: one extra vehicle per road path,
 * stepped frame by frame on the Recast mesh. The fixture puts its services in scope, then builds
 * the engine and loads the scene. The test samples each added vehicle after every frame and keeps
 * the worst distance from the road, the longest standstill and the number of path changes, which
 * it judges once the drive is over.
 */
#include <gtest/gtest.h>

#include <map>

#include "level/GameManager.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "level/Vehicle.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/tween/TweenSystem.h"
#include "platform/content/SceneFile.h"
#include "support/EngineFixture.h"

namespace {

// One vehicle started on every road path of the default town (besides the level's
// own traffic), driven for a minute of game time over the real navigation mesh.
class DefaultTownTraffic : public ::testing::Test {
 protected:
  DefaultTownTraffic()
      : store_(platform::CreateMemoryPreferenceStore()),
        storeScope_(*store_),
        assets_(TOWNSPOT_DEFAULT_ASSETS),
        assetsScope_(assets_),
        navigationScope_(navigation_),
        engine_([this](int, platform::Scene& scene) {
          platform::SceneFile::LoadScene(assets_.root() / "scenes/main.json", scene, assets_);
        }, 1) {
    // Clock and random seed are set before the scene loads, so draws made while loading start from
    // the same state in every run.
    platform::Time::Reset();
    platform::Random::Seed(1);
    navigation_.AttachTo(engine_);
    tweensTick_ = engine_.AddSystem(platform::FramePhase::Animation, tweens_);
    engine_.LoadSceneNow(0);
  }

  std::unique_ptr<platform::PlayerPrefsService> store_;
  platform::ScopedService<platform::PlayerPrefsService> storeScope_;
  platform::AssetLibrary assets_;
  platform::ScopedService<platform::AssetLibrary> assetsScope_;
  platform::RecastNavigation navigation_;
  platform::ScopedService<platform::NavigationService> navigationScope_;
  platform::TweenSystem tweens_;
  platform::ScopedService<platform::TweenService> tweenScope_{tweens_};
  platform::RecordingHaptics haptics_;
  platform::ScopedService<platform::HapticsService> hapticsScope_{haptics_};
  platform::Engine engine_;  // it goes first, while the services it ticks still stand
  // Declared after engine_, so it is destroyed before the engine it registers with.
  platform::SystemRegistration tweensTick_;
};

TEST_F(DefaultTownTraffic, VehiclesOnEveryPathKeepDrivingOnTheRoadAndTakeConnectingPaths) {
  platform::Scene& scene = engine_.activeScene();
  auto* roads = scene.FindObjectOfType<RenameChild>();
  auto* game = scene.FindObjectOfType<GameManager>();
  ASSERT_NE(roads, nullptr);
  ASSERT_NE(game, nullptr);
  ASSERT_GE(roads->paths.size(), 40u);
  ASSERT_GE(game->vehicleList_prefab.size(), 31u);

  std::vector<Vehicle*> vehicles;
  for (std::size_t i = 0; i < roads->paths.size(); ++i) {
    NavigationPath& path = *roads->paths[i];
    // Models are reused in turn when there are more paths than models: with 31 models, path 31
    // gets model 0 again. The size check above also keeps this remainder from dividing by zero.
    const platform::GameObject& model = *game->vehicleList_prefab[i % game->vehicleList_prefab.size()];
    platform::Transform& start = path.pathPoints[0]->transform();
    platform::GameObject& clone = scene.Instantiate(model, start.position(), start.rotation());
    auto* vehicle = clone.GetComponent<Vehicle>();
    vehicle->defaultPath = &path;
    vehicle->Init_StartMovement(true);
    vehicles.push_back(vehicle);
  }

  // Entries spring up on first use as zero or null. Time was reset to 0, so a vehicle that hasn't
  // yet moved counts as still from the start.
  std::map<Vehicle*, platform::Vector3> lastMoved;
  std::map<Vehicle*, float> stillSince;
  std::map<Vehicle*, int> pathSwitches;
  std::map<Vehicle*, NavigationPath*> lastPath;
  float longestStill = 0;
  float farthestFromRoad = 0;
  // 3600 frames of 1/60 s make the minute of game time.
  for (int frame = 0; frame < 3600; ++frame) {
    engine_.RunFrame(1.0f / 60.0f);
    const float now = platform::Time::time();
    for (Vehicle* vehicle : vehicles) {
      const platform::Vector3 position = vehicle->transform().position();
      platform::Vector3 onRoad;
      ASSERT_TRUE(navigation_.SamplePosition(position, 5.0f, onRoad)) << "far off the road at frame " << frame;
      // Height is left out, so only sideways drift from the mesh counts.
      farthestFromRoad = std::max(farthestFromRoad, glm::length(glm::vec2(position.x - onRoad.x, position.z - onRoad.z)));
      // Distance is taken from the last recorded place, not the last frame. At 1 unit a second a
      // vehicle covers only about 0.017 a frame, yet passes 0.5 after half a second, while
      // trembling on the spot never resets the timer.
      if (glm::length(position - lastMoved[vehicle]) > 0.5f) {
        lastMoved[vehicle] = position;
        stillSince[vehicle] = now;
      }
      longestStill = std::max(longestStill, now - stillSince[vehicle]);
      // The null check keeps a vehicle's first path from counting as a switch.
      if (lastPath[vehicle] && lastPath[vehicle] != vehicle->currentPath.get()) ++pathSwitches[vehicle];
      lastPath[vehicle] = vehicle->currentPath.get();
    }
  }
  EXPECT_LT(farthestFromRoad, 0.05f) << "every vehicle stays on the drivable surface";
  EXPECT_LT(longestStill, 8.0f) << "no vehicle stands still for long";
  for (Vehicle* vehicle : vehicles) {
    EXPECT_TRUE(vehicle->isMoveOnWake);
    EXPECT_GE(pathSwitches[vehicle], 2) << vehicle->gameObject().name() << " should go on to connecting paths";
  }
}

}  // namespace
