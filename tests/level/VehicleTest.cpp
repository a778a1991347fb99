/*
 * Drives vehicles along navigation paths and checks when they pick their next point, when they
 * change to a connecting path and when they stop. A vehicle is placed with MakeVehicle, started
 * with Init_StartMovement, and then looks at its distance to the current point once per town
 * frame. The navigation does not carry it along here: tests put it where they want with MoveTo and
 * run a frame to see the reaction. Random speeds and path choices come from a seeded generator, so
 * the counts are the same on each run.
 */
#include "level/Vehicle.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "DrivingScene.h"
#include "platform/core/Log.h"

namespace {

using level_test::MoveTo;
using platform::Vector3;

class VehicleDriving : public ::testing::Test {
 protected:
  // Seeded before any vehicle is made, so speeds and path draws repeat from run to run.
  VehicleDriving() { platform::Random::Seed(11); }
  level_test::DrivingScene town_;
};

TEST_F(VehicleDriving, StartingEnablesTheAgentAndHeadsForTheFirstPointOfTheDefaultPath) {
  NavigationPath& path = town_.Path("A", {{4, 0, 0}, {10, 0, 0}});
  // A path needs a connection to drive on from its last point; linking it to itself is the
  // shortest valid road.
  path.connectingPaths = {&path};
  Vehicle& car = town_.MakeVehicle({-20, 0, 0}, &path);

  car.Init_StartMovement(true);
  EXPECT_EQ(car.agent.get(), car.GetComponent<platform::NavMeshAgent>());
  EXPECT_EQ(car.rb.get(), car.GetComponent<platform::Rigidbody>());
  EXPECT_EQ(car.box_collider.get(), car.GetComponent<platform::BoxCollider>());
  EXPECT_TRUE(car.agent->enabled());
  EXPECT_TRUE(car.isMoveOnWake);
  EXPECT_EQ(car.currentPath.get(), &path);
  EXPECT_EQ(car.currentPathIndex, 0);
  EXPECT_EQ(car.nextDestintion, path.pathPoints[0]);
  // The destination is set by the start itself, before any frame has run.
  EXPECT_EQ(car.agent->destination(), Vector3(4, 0, 0));

  town_.Frame();  // 24 units away: nothing reached
  EXPECT_EQ(car.currentPathIndex, 0);
}

TEST_F(VehicleDriving, AVehicleLeftStandingIsGivenNoDestinationAndNeverMoves) {
  NavigationPath& path = town_.Path("A", {{0, 0, 0}, {1, 0, 0}});
  path.connectingPaths = {&path};
  // Standing on the first point is the hardest case: a driving vehicle would count it as reached
  // in the first frame.
  Vehicle& parked = town_.MakeVehicle({0, 0, 0}, &path);  // on the path's first point

  parked.Init_StartMovement(false);
  for (int i = 0; i < 30; ++i) town_.Frame();
  EXPECT_TRUE(parked.agent);  // fetched all the same
  EXPECT_FALSE(parked.agent->enabled());
  EXPECT_FALSE(parked.agent->hasDestination());
  // No request at all reached the navigation, not even one that was refused.
  EXPECT_TRUE(town_.navigation().requests.empty());
  EXPECT_FALSE(parked.isMoveOnWake);
  EXPECT_FALSE(parked.nextDestintion);
  EXPECT_FALSE(parked.currentPath);
  EXPECT_EQ(parked.currentPathIndex, 0);
  EXPECT_EQ(parked.transform().position(), Vector3(0, 0, 0));
}

TEST_F(VehicleDriving, AgentSpeedsAreOnlyThreeOrFour) {
  NavigationPath& path = town_.Path("A", {{0, 0, 0}});
  path.connectingPaths = {&path};
  // The float keys are exact, so a speed even slightly off 3 or 4 makes a third entry. Sixty draws
  // give about 30 of each, and more than 15 leaves room for chance.
  std::map<float, int> speeds;
  for (int i = 0; i < 60; ++i) {
    Vehicle& car = town_.MakeVehicle({0, 0, 0}, &path);
    car.Init_StartMovement(true);
    ++speeds[car.agent->speed];
  }
  ASSERT_EQ(speeds.size(), 2u);
  EXPECT_GT(speeds[3.0f], 15);
  EXPECT_GT(speeds[4.0f], 15);
}

// Builds a new town per case instead of using the fixture, so a vehicle moved on in one case
// cannot affect the next.
TEST(VehicleReach, APointWithinTwoUnitsInThreeDimensionsIsReachedInTheSameFrame) {
  platform::Random::Seed(11);
  struct Case {
    Vector3 standAt;
    bool reached;
  };
  // The point is (10, 0, 0). Standing at x = 8 or two units above it is exactly 2 away and counts
  // as reached; 2.01 away does not. Height counts like any other direction.
  for (const Case& c : std::vector<Case>{{{8, 0, 0}, true}, {{10, 2, 0}, true}, {{10, 2.01f, 0}, false},
                                         {{7.99f, 0, 0}, false}}) {
    level_test::DrivingScene town;
    NavigationPath& first = town.Path("A", {{0, 0, 0}, {10, 0, 0}});
    NavigationPath& next = town.Path("B", {{50, 0, 0}});
    // A single connection leaves the random draw no choice, so the next path is known.
    first.connectingPaths = {&next};
    Vehicle& car = town.MakeVehicle({0, 0, 0}, &first);
    car.Init_StartMovement(true);
    town.Frame();  // placed on the first point: heads for the second at once
    ASSERT_EQ(car.currentPathIndex, 1);
    ASSERT_EQ(car.nextDestintion, first.pathPoints[1]);

    // Placed by hand on the far side of the first point, so the distance in the table alone
    // decides.
    MoveTo(car, c.standAt);
    town.Frame();
    if (c.reached) {
      EXPECT_EQ(car.currentPath.get(), &next) << c.standAt.x << "," << c.standAt.y;
      EXPECT_EQ(car.currentPathIndex, 0);
      EXPECT_EQ(car.nextDestintion, next.pathPoints[0]);
      EXPECT_EQ(car.agent->destination(), Vector3(50, 0, 0));
    } else {
      EXPECT_EQ(car.currentPath.get(), &first) << c.standAt.x << "," << c.standAt.y;
      EXPECT_EQ(car.nextDestintion, first.pathPoints[1]);
    }
  }
}

// The first point is also the last, so one frame both reaches it and changes path, with the index
// starting again at 0.
TEST_F(VehicleDriving, OnReachingTheOnlyPointOfAPathItSwitchesAtOnceToAConnectingPath) {
  NavigationPath& single = town_.Path("S", {{0, 0, 0}});
  NavigationPath& onward = town_.Path("T", {{30, 0, 0}, {40, 0, 0}});
  single.connectingPaths = {&onward};
  Vehicle& car = town_.MakeVehicle({0, 0, 0}, &single);
  car.Init_StartMovement(true);
  town_.Frame();
  EXPECT_EQ(car.currentPath.get(), &onward);
  EXPECT_EQ(car.currentPathIndex, 0);
  EXPECT_EQ(car.nextDestintion, onward.pathPoints[0]);
  EXPECT_EQ(car.agent->destination(), Vector3(30, 0, 0));
}

TEST_F(VehicleDriving, APathThatConnectsToItselfIsDrivenAgainFromItsFirstPoint) {
  NavigationPath& loop = town_.Path("L", {{0, 0, 0}, {5, 0, 0}});
  loop.connectingPaths = {&loop};
  Vehicle& car = town_.MakeVehicle({0, 0, 0}, &loop);
  car.Init_StartMovement(true);
  // A lap is two frames: one on the first point, which sets off for the second, and one on the
  // second, which goes back to the first.
  for (int lap = 0; lap < 3; ++lap) {
    town_.Frame();
    EXPECT_EQ(car.nextDestintion, loop.pathPoints[1]) << lap;
    MoveTo(car, {5, 0, 0});
    town_.Frame();
    EXPECT_EQ(car.currentPath.get(), &loop) << lap;
    EXPECT_EQ(car.currentPathIndex, 0) << lap;
    EXPECT_EQ(car.nextDestintion, loop.pathPoints[0]) << lap;
    MoveTo(car, {0, 0, 0});
  }
}

TEST_F(VehicleDriving, PointsCloserThanTheReachDistanceArePassedOneAFrame) {
  NavigationPath& path = town_.Path("P", {{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, {20, 0, 0}});
  path.connectingPaths = {&path};
  Vehicle& car = town_.MakeVehicle({0, 0, 0}, &path);
  car.Init_StartMovement(true);
  // From the origin the points at 0, 1 and 1.5 are within 2 units, yet a frame passes just one of
  // them, so the index reads 1, 2, 3.
  for (int frame = 1; frame <= 3; ++frame) {
    town_.Frame();
    EXPECT_EQ(car.currentPathIndex, frame);
  }
  // The last point is 20 units away, so the index now stays.
  town_.Frame();
  EXPECT_EQ(car.currentPathIndex, 3);
  EXPECT_EQ(car.nextDestintion, path.pathPoints[3]);
}

TEST_F(VehicleDriving, TheConnectingPathIsDrawnFromTheWholeList) {
  // Every path's only point is under the vehicle, so it moves on one path a frame.
  NavigationPath& hub = town_.Path("Hub", {{0, 0, 0}});
  NavigationPath& left = town_.Path("Left", {{0, 0, 0}});
  NavigationPath& right = town_.Path("Right", {{0, 0, 0}});
  hub.connectingPaths = {&left, &right};
  left.connectingPaths = {&hub};
  right.connectingPaths = {&hub};
  Vehicle& car = town_.MakeVehicle({0, 0, 0}, &hub);
  car.Init_StartMovement(true);
  std::map<NavigationPath*, int> taken;
  // Even frames leave the hub and odd frames come back, which makes 100 draws in 200 frames. About
  // 50 should go each way; a draw that missed one end of the list would leave a side empty.
  for (int frame = 0; frame < 200; ++frame) {
    town_.Frame();
    if (frame % 2 == 1) EXPECT_EQ(car.currentPath.get(), &hub) << frame;
    else ++taken[car.currentPath.get()];
  }
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_GT(taken[&left], 30);
  EXPECT_GT(taken[&right], 30);
}

TEST_F(VehicleDriving, StartMovementSendsTheVehicleToItsChosenPoint) {
  NavigationPath& path = town_.Path("A", {{0, 0, 0}, {7, 0, 3}});
  path.connectingPaths = {&path};
  Vehicle& car = town_.MakeVehicle({-30, 0, 0}, &path);
  // The vehicle is 30 units from the path and no frame runs, so the new destination can come only
  // from MoveToNext.
  car.Init_StartMovement(true);
  car.destionation = path.pathPoints[1];
  car.MoveToNext();
  EXPECT_EQ(car.nextDestintion, path.pathPoints[1]);
  EXPECT_EQ(car.agent->destination(), Vector3(7, 0, 3));
}

TEST_F(VehicleDriving, BrokenRoadDataStopsTheVehicleWithOneWarning) {
  platform::LogCapture log;
  NavigationPath& deadEnd = town_.Path("DeadEnd", {{0, 0, 0}});
  // This path has no connections, so the vehicle finds nowhere to go once it reaches the only
  // point.
  Vehicle& stuck = town_.MakeVehicle({0, 0, 0}, &deadEnd);
  stuck.Init_StartMovement(true);
  Vehicle& misauthored = town_.MakeVehicle({0, 0, 0}, nullptr);
  // Setting the flag directly skips Init_StartMovement, so the frame update meets a vehicle
  // without a current path.
  misauthored.isMoveOnWake = true;  // driving, yet never started
  for (int i = 0; i < 10; ++i) town_.Frame();

  EXPECT_FALSE(stuck.isMoveOnWake);
  EXPECT_FALSE(misauthored.isMoveOnWake);
  const auto warnings = log.Texts(platform::LogLevel::Warning);
  // Two warnings after ten frames means one per vehicle: a stopped vehicle does not repeat its
  // warning each frame.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("DeadEnd"), std::string::npos) << warnings[0];
}

}  // namespace
