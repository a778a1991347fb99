#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/author/HeadlessScene.h"
#include "app/content/Content.h"
#include "app/game/StateSnapshot.h"
#include "catalogue/Item.h"
#include "level/GameManager.h"
#include "level/NavigationPath.h"
#include "level/Vehicle.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {

// The shipped town at its first level's traffic, on the game's own services.
class ShippedTraffic : public ::testing::Test {
 protected:
  ShippedTraffic() : content_(TOWNSPOT_DEFAULT_ASSETS) { platform::Random::Seed(1); }

  GameManager& game() { return *town_.scene().FindObjectOfType<GameManager>(); }
  std::vector<Vehicle*> Driving() {
    std::vector<Vehicle*> driving;
    for (const auto& item : game().vehicle_List)
      if (auto* vehicle = item ? item->GetComponent<Vehicle>() : nullptr; vehicle && vehicle->isMoveOnWake)
        driving.push_back(vehicle);
    return driving;
  }

  app::Content content_;
  app::HeadlessScene town_{content_, std::filesystem::path(TOWNSPOT_DEFAULT_ASSETS) / "scenes/main.json"};


  // Adds driving fillers on the road paths' points, wherever a body fits, until
  // `drivingVehicles` drive.
  void FillRoadsUntil(std::size_t drivingVehicles);
  void DriveTenMinutes(float mostSecondsStill);
};

void ShippedTraffic::FillRoadsUntil(std::size_t drivingVehicles) {
  GameManager& manager = game();
  std::size_t driving = Driving().size();
  for (std::size_t point : {2u, 1u, 3u}) {  // the middle of the lanes, clear of the junctions
    for (std::size_t p = 0; p < manager.path_list.size() && driving < drivingVehicles; ++p) {
      NavigationPath& path = *manager.path_list[p];
      if (point >= path.pathPoints.size()) continue;
      const platform::Transform& at = path.pathPoints[point]->transform();
      const auto& model = manager.vehicleList_prefab[(point * 7 + p) % manager.vehicleList_prefab.size()];
      platform::GameObject& clone = platform::Instantiate(*model, at.position(), at.rotation());
      if (!manager.HasRoomFor(clone)) {
        platform::Destroy(clone);
        continue;
      }
      auto* vehicle = clone.GetComponent<Vehicle>();
      vehicle->defaultPath = &path;
      vehicle->Init_StartMovement(true);
      Item* item = clone.GetComponent<Item>();
      manager.vehicle_List.emplace_back(item ? *item : clone.AddComponent<Item>());
      ++driving;
    }
  }
}

TEST_F(ShippedTraffic, TenMinutesAtTheLevelsTrafficWithoutOverlapAndEveryVehicleKeepsMoving) {
  town_.Step();
  // Four approaches taking turns, a queue and a full road out can hold a vehicle
  // back for half a minute; a minute means the traffic locked up.
  DriveTenMinutes(60);
}

// The busiest levels put about seventy on the roads: their fillers less the
// parking bays, and their wanted vehicles.
TEST_F(ShippedTraffic, TenMinutesAtTheBusiestLevelsTrafficWithoutOverlapAndEveryVehicleKeepsMoving) {
  constexpr std::size_t kDriving = 70;
  town_.Step();
  FillRoadsUntil(kDriving);
  ASSERT_GE(Driving().size(), kDriving);
  // Queues several deep at every junction: a vehicle may wait out a minute and a half.
  DriveTenMinutes(90);
}

void ShippedTraffic::DriveTenMinutes(float mostSecondsStill) {
  const std::vector<Vehicle*> driving = Driving();
  ASSERT_GE(driving.size(), 10u);
  std::map<Vehicle*, platform::Vector3> lastMoved;
  std::map<Vehicle*, float> stillSince;
  std::map<Vehicle*, int> junctionsPassed;
  std::map<Vehicle*, NavigationPath*> lastPath;
  float longestStill = 0;
  std::size_t overlapFrames = 0;
  std::string firstOverlap;
  constexpr int kFramesPerSecond = 60;  // HeadlessScene steps 1/60 s
  for (int frame = 0; frame < 600 * kFramesPerSecond; ++frame) {
    town_.Step();
    const auto overlaps = app::StateSnapshot::OverlappingVehicles(game());
    if (!overlaps.empty() && overlapFrames++ == 0)
      firstOverlap = overlaps[0].first + " and " + overlaps[0].second + " at " + std::to_string(platform::Time::time());
    const float now = platform::Time::time();
    for (Vehicle* vehicle : driving) {
      const platform::Vector3 position = vehicle->transform().position();
      if (glm::length(position - lastMoved[vehicle]) > 1.0f) {
        lastMoved[vehicle] = position;
        stillSince[vehicle] = now;
      }
      longestStill = std::max(longestStill, now - stillSince[vehicle]);
      if (lastPath[vehicle] && lastPath[vehicle] != vehicle->currentPath.get()) ++junctionsPassed[vehicle];
      lastPath[vehicle] = vehicle->currentPath.get();
    }
  }
  EXPECT_EQ(overlapFrames, 0u) << "first: " << firstOverlap;
  EXPECT_LT(longestStill, mostSecondsStill) << "a vehicle stood still that long: traffic locked up";
  for (Vehicle* vehicle : driving)
    EXPECT_GE(junctionsPassed[vehicle], 10) << vehicle->gameObject().name() << " crossed few junctions in ten minutes";
}

// The check itself: two vehicles stood on one spot are reported, once, by name.
TEST_F(ShippedTraffic, OverlappingBodiesAreReportedInTheSnapshot) {
  town_.Step();
  ASSERT_TRUE(app::StateSnapshot::OverlappingVehicles(game()).empty());
  std::vector<Vehicle*> driving = Driving();
  ASSERT_GE(driving.size(), 2u);
  const auto other = std::find_if(driving.begin() + 1, driving.end(), [&](const Vehicle* vehicle) {
    return vehicle->gameObject().name() != driving[0]->gameObject().name();
  });
  ASSERT_NE(other, driving.end());
  std::swap(driving[1], *other);
  driving[1]->transform().SetPositionAndRotation(driving[0]->transform().position() + platform::Vector3(0.5f, 0, 1.0f),
                                                 glm::angleAxis(0.7f, platform::Vector3(0, 1, 0)));
  const platform::Json state = app::StateSnapshot::Take();
  ASSERT_EQ(state["overlaps"].size(), 1u);
  const std::set<std::string> pair{state["overlaps"][0][0].get<std::string>(), state["overlaps"][0][1].get<std::string>()};
  EXPECT_EQ(pair, (std::set<std::string>{driving[0]->gameObject().name(), driving[1]->gameObject().name()}));
}

}  // namespace
