#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/author/HeadlessScene.h"
#include "app/content/Content.h"
#include "app/game/StateSnapshot.h"
#include "catalogue/Item.h"
#include "level/GameManager.h"
#include "level/NavigationPath.h"
#include "level/ParkingLots.h"
#include "level/Vehicle.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/traffic/Footprint.h"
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
  // Four approaches taking turns, a queue several deep, a full road out or a busy
  // road past a lot's curb can hold a vehicle back for a minute or so (44 to 77 s
  // over 24 seeds, and 50 to 110 s at the busiest levels' traffic); two minutes
  // means the traffic locked up.
  DriveTenMinutes(120);
}

// The busiest levels put about seventy on the roads: their fillers less the
// parking bays, and their wanted vehicles.
TEST_F(ShippedTraffic, TenMinutesAtTheBusiestLevelsTrafficWithoutOverlapAndEveryVehicleKeepsMoving) {
  constexpr std::size_t kDriving = 70;
  town_.Step();
  FillRoadsUntil(kDriving);
  ASSERT_GE(Driving().size(), kDriving);
  DriveTenMinutes(120);
}

void ShippedTraffic::DriveTenMinutes(float mostSecondsStill) {
  const std::vector<Vehicle*> driving = Driving();
  ASSERT_GE(driving.size(), 10u);
  std::map<Vehicle*, platform::Vector3> lastMoved;
  std::map<Vehicle*, float> stillSince;
  std::map<Vehicle*, int> junctionsPassed;
  std::map<Vehicle*, NavigationPath*> lastPath;
  std::set<Vehicle*> parkedOnTheWay;  // turned into a lot: it stood there by choice
  float longestStill = 0;
  std::string longestStander;
  std::size_t overlapFrames = 0;
  std::string firstOverlap;
  constexpr int kFramesPerSecond = 60;  // HeadlessScene steps 1/60 s
  for (int frame = 0; frame < 600 * kFramesPerSecond; ++frame) {
    town_.Step();
    const auto overlaps = app::StateSnapshot::OverlappingVehicles(game());
    if (!overlaps.empty() && overlapFrames++ == 0)
      firstOverlap = overlaps[0].first + " and " + overlaps[0].second + " at " + std::to_string(platform::Time::time());
    const float now = platform::Time::time();
    // Every vehicle but a parked one keeps moving: those on the roads, those
    // moving in a lot and those waiting at a lot's curb to join the road.
    for (const auto& item : game().vehicle_List) {
      Vehicle* vehicle = item ? item->GetComponent<Vehicle>() : nullptr;
      if (!vehicle || !vehicle->gameObject().activeInHierarchy()) continue;
      const platform::Vector3 position = vehicle->transform().position();
      const bool parked = !vehicle->isMoveOnWake && !vehicle->GetComponent<platform::NavMeshAgent>()->enabled();
      if (parked || !lastMoved.count(vehicle) || glm::length(position - lastMoved[vehicle]) > 1.0f) {
        lastMoved[vehicle] = position;
        stillSince[vehicle] = now;
      }
      if (now - stillSince[vehicle] > longestStill) {
        longestStill = now - stillSince[vehicle];
        longestStander = vehicle->gameObject().name() + " at " + std::to_string(position.x) + ", " + std::to_string(position.z);
      }
      if (!vehicle->isMoveOnWake) parkedOnTheWay.insert(vehicle);
    }
    for (Vehicle* vehicle : driving) {
      if (lastPath[vehicle] && lastPath[vehicle] != vehicle->currentPath.get()) ++junctionsPassed[vehicle];
      lastPath[vehicle] = vehicle->currentPath.get();
    }
  }
  EXPECT_EQ(overlapFrames, 0u) << "first: " << firstOverlap;
  EXPECT_LT(longestStill, mostSecondsStill) << longestStander << " stood still that long: traffic locked up";
  for (Vehicle* vehicle : driving) {
    if (parkedOnTheWay.count(vehicle)) continue;
    EXPECT_GE(junctionsPassed[vehicle], 10) << vehicle->gameObject().name() << " crossed few junctions in ten minutes";
  }
}

// Every parked vehicle of every level lies inside its bay (3.4 m x 6 m, as the
// town's lots are painted): a long one reaching over the median or into the
// aisle does not fit and drives instead.
TEST_F(ShippedTraffic, ParkedVehiclesFitTheirBays) {
  constexpr float kBayHalfWidth = 1.7f, kBayHalfDepth = 3.0f;
  town_.Step();
  std::vector<const platform::GameObject*> bays;
  for (const auto& child : town_.scene().Find("Parkings")->transform().children()) bays.push_back(&child->gameObject());
  ASSERT_GE(bays.size(), 10u);
  int parked = 0;
  for (const auto& item : game().vehicle_List) {
    auto* vehicle = item ? item->GetComponent<Vehicle>() : nullptr;
    if (!vehicle || vehicle->isMoveOnWake) continue;
    const platform::Footprint body = platform::Footprint::Of(vehicle->gameObject());
    const platform::GameObject* bay = *std::min_element(bays.begin(), bays.end(), [&](auto* a, auto* b) {
      return glm::distance(a->transform().position(), vehicle->transform().position()) <
             glm::distance(b->transform().position(), vehicle->transform().position());
    });
    ++parked;
    const platform::Vector3 centre = bay->transform().position();
    const float s = std::sin(body.yaw), c = std::cos(body.yaw);
    for (const float along : {-body.halfLength, body.halfLength})
      for (const float across : {-body.halfWidth, body.halfWidth}) {
        const float dx = body.x + s * along + c * across - centre.x, dz = body.z + c * along - s * across - centre.z;
        EXPECT_LE(std::abs(dx), kBayHalfWidth + 0.01f) << vehicle->gameObject().name() << " sticks out of its bay sideways";
        EXPECT_LE(std::abs(dz), kBayHalfDepth + 0.01f) << vehicle->gameObject().name() << " sticks out of its bay";
      }
  }
  EXPECT_GT(parked, 0);
}

// Over three minutes of the first level's traffic, parked vehicles back out of
// their bays and join the road, and fillers driving past turn in and end inside
// a bay; no two bodies ever overlap, and no body turns on the spot: its heading
// changes at most as fast as a tight turn takes it while it moves.
TEST_F(ShippedTraffic, ParkingLotsSeeVehiclesLeaveAndEnterWithoutOverlapOrTurningOnTheSpot) {
  constexpr float kTightestTurn = 0.9f;  // metres of radius; the traffic's own corners are no tighter
  town_.Step();
  const ParkingLots* lots = game().GetComponent<ParkingLots>();
  ASSERT_NE(lots, nullptr);
  std::vector<const platform::Transform*> bays;
  for (const auto& child : town_.scene().Find("Parkings")->transform().children()) bays.push_back(child);
  const auto parkedNow = [](const Vehicle& vehicle) {
    return !vehicle.isMoveOnWake && !vehicle.GetComponent<platform::NavMeshAgent>()->enabled();
  };
  struct Seen {
    platform::Vector3 at;
    float yaw;
    bool parked;
    platform::Vector3 leftFrom;  // the bay it last left
    bool left = false;
  };
  std::map<Vehicle*, Seen> seen;
  for (const auto& item : game().vehicle_List)
    if (auto* vehicle = item ? item->GetComponent<Vehicle>() : nullptr)
      seen[vehicle] = Seen{vehicle->transform().position(), platform::Footprint::Of(vehicle->gameObject()).yaw,
                           parkedNow(*vehicle), {}};
  std::size_t overlapFrames = 0;
  int parkedInBays = 0;
  float worstSpin = 0;
  std::string spinning, firstOverlap;
  for (int frame = 0; frame < 180 * 60; ++frame) {
    town_.Step();
    const auto overlaps = app::StateSnapshot::OverlappingVehicles(game());
    if (!overlaps.empty() && overlapFrames++ == 0)
      firstOverlap = overlaps[0].first + " and " + overlaps[0].second + " at " + std::to_string(platform::Time::time());
    for (auto& [vehicle, last] : seen) {
      if (!vehicle->gameObject().activeInHierarchy()) continue;
      const platform::Footprint body = platform::Footprint::Of(vehicle->gameObject());
      const platform::Vector3 at = vehicle->transform().position();
      const float moved = glm::length(platform::Vector3(at.x - last.at.x, 0, at.z - last.at.z));
      const float turned = std::abs(std::fmod(body.yaw - last.yaw + 9 * 3.14159265f, 2 * 3.14159265f) - 3.14159265f);
      if (turned - moved / kTightestTurn > worstSpin) {
        worstSpin = turned - moved / kTightestTurn;
        spinning = vehicle->gameObject().name() + " at " + std::to_string(platform::Time::time());
      }
      const bool parked = parkedNow(*vehicle);
      if (parked && !last.parked) {  // just pulled in
        ++parkedInBays;
        const platform::Transform* bay = *std::min_element(bays.begin(), bays.end(), [&](auto* a, auto* b) {
          return glm::distance(a->position(), at) < glm::distance(b->position(), at);
        });
        EXPECT_TRUE(GameManager::FitsParkingBay(vehicle->gameObject(), *bay))
            << vehicle->gameObject().name() << " parked outside its bay at " << at.x << ", " << at.z;
      }
      if (!parked && last.parked) {
        last.leftFrom = at;
        last.left = true;
      }
      last.at = at;
      last.yaw = body.yaw;
      last.parked = parked;
    }
  }
  EXPECT_EQ(overlapFrames, 0u) << "first: " << firstOverlap;
  EXPECT_LT(worstSpin, 1e-3f) << spinning << " turned on the spot";
  EXPECT_GE(lots->leftCount(), 2);
  EXPECT_GE(lots->parkedCount(), 1);
  EXPECT_EQ(parkedInBays, lots->parkedCount());
  int gone = 0;
  for (auto& [vehicle, last] : seen)
    if (last.left && vehicle->isMoveOnWake && vehicle->currentPath && glm::distance(last.at, last.leftFrom) > 30.0f) ++gone;
  EXPECT_GE(gone, 1) << "none of those that left a bay drove away from the lot on the roads";
}

// A vehicle leaving its bay drives up to one standing in the driveway's out lane
// and waits there without touching it; once that one is gone it drives out.
TEST_F(ShippedTraffic, ALeavingVehicleWaitsForOneStandingInItsWayThenDrivesOut) {
  town_.Step();
  std::vector<Vehicle*> parked;
  for (const auto& item : game().vehicle_List)
    if (auto* vehicle = item ? item->GetComponent<Vehicle>() : nullptr;
        vehicle && !vehicle->isMoveOnWake && !vehicle->GetComponent<platform::NavMeshAgent>()->enabled())
      parked.push_back(vehicle);
  const auto leavingNow = [&]() -> Vehicle* {  // a parked one whose agent woke, not yet on the road
    for (Vehicle* vehicle : parked)
      if (!vehicle->isMoveOnWake && vehicle->GetComponent<platform::NavMeshAgent>()->enabled()) return vehicle;
    return nullptr;
  };
  Vehicle* leaving = nullptr;
  for (int frame = 0; frame < 120 * 60 && !leaving; ++frame, town_.Step()) leaving = leavingNow();
  ASSERT_NE(leaving, nullptr) << "nobody left a bay in two minutes";
  const platform::Transform* exit = nullptr;
  for (const auto* lot : town_.scene().Find("Lots")->transform().children())
    for (const auto* mark : lot->children())
      if (mark->gameObject().name() == "Exit" &&
          (!exit || glm::distance(mark->position(), leaving->transform().position()) <
                        glm::distance(exit->position(), leaving->transform().position())))
        exit = mark;
  ASSERT_NE(exit, nullptr);

  // One of its own model stands in the out lane, its back just in from the curb.
  const auto model = std::find_if(game().vehicleList_prefab.begin(), game().vehicleList_prefab.end(), [&](const auto& prefab) {
    return prefab->name() + "(Clone)" == leaving->gameObject().name();
  });
  ASSERT_NE(model, game().vehicleList_prefab.end());
  const platform::Vector3 inward = exit->rotation() * platform::Vector3(0, 0, -1);
  const float halfLength = platform::Footprint::Of(leaving->gameObject()).halfLength;
  platform::GameObject& standing =
      platform::Instantiate(**model, exit->position() + inward * (halfLength + 0.5f), exit->rotation());
  standing.GetComponent<Vehicle>()->Init_StartMovement(false);
  Item* standingItem = standing.GetComponent<Item>();
  game().vehicle_List.emplace_back(standingItem ? *standingItem : standing.AddComponent<Item>());
  ASSERT_TRUE(app::StateSnapshot::OverlappingVehicles(game()).empty());

  std::size_t overlapFrames = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    town_.Step();
    overlapFrames += !app::StateSnapshot::OverlappingVehicles(game()).empty();
  }
  EXPECT_EQ(overlapFrames, 0u);
  EXPECT_FALSE(leaving->isMoveOnWake) << "it drove out through the one in its way";
  platform::Footprint reach = platform::Footprint::Of(leaving->gameObject());
  reach.halfLength += 0.5f;
  reach.halfWidth += 0.5f;
  EXPECT_TRUE(reach.Overlaps(platform::Footprint::Of(standing))) << "it stopped short instead of driving up";

  platform::Destroy(standing);
  for (int frame = 0; frame < 60 * 60 && !leaving->isMoveOnWake; ++frame) town_.Step();
  EXPECT_TRUE(leaving->isMoveOnWake) << "it did not drive out once the way was clear";
}

// The check itself: two vehicles stood on one spot are reported, once, by name.
TEST_F(ShippedTraffic, OverlappingBodiesAreReportedInTheSnapshot) {
  town_.Step();
  ASSERT_TRUE(app::StateSnapshot::OverlappingVehicles(game()).empty());
  std::vector<Vehicle*> driving = Driving();
  ASSERT_GE(driving.size(), 2u);
  // The pair is made beside a vehicle that has the road to itself.
  const auto alone = std::find_if(driving.begin(), driving.end(), [&](const Vehicle* vehicle) {
    return std::none_of(game().vehicle_List.begin(), game().vehicle_List.end(), [&](const auto& item) {
      return item && &item->gameObject() != &vehicle->gameObject() &&
             glm::distance(item->transform().position(), vehicle->transform().position()) < 15.0f;
    });
  });
  ASSERT_NE(alone, driving.end());
  std::swap(driving[0], *alone);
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
