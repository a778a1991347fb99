#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GizmoDrawer.h"
#include "platform/traffic/Footprint.h"
#include "platform/traffic/TrafficSystem.h"
#include "support/EngineFixture.h"

namespace {

using platform::NavMeshAgent;
using platform::Vector3;

constexpr float kRoadTop = 0.5f;

void NoScene(int, platform::Scene&) {}

// Two 60 m roads crossing at the origin, 7 m wide, and cars of a 4 x 2 body.
class Traffic : public testing_support::EngineFixture {
 protected:
  Traffic() : EngineFixture(NoScene, 1) {
    traffic_.AttachTo(engine_);
    platform::Scene& scene = *(scene_ = &EmptyScene());
    for (const Vector3& size : {Vector3(60, 0.2f, 7), Vector3(7, 0.2f, 60)}) {
      auto& road = scene.CreateGameObject("Road");
      road.transform().SetPosition({0, 0.4f, 0});
      road.AddComponent<platform::NavMeshSource>().size = size;
      roads_.push_back(&road);
    }
  }

  NavMeshAgent& AddCar(const Vector3& position, float yawDegrees, float length = 4, float width = 2) {
    auto& car = scene_->CreateGameObject("Car" + std::to_string(++cars_));
    car.transform().SetPositionAndRotation(position, glm::angleAxis(glm::radians(yawDegrees), Vector3(0, 1, 0)));
    car.AddComponent<platform::BoxCollider>().size = {width, 1.5f, length};
    auto& agent = car.AddComponent<NavMeshAgent>();
    agent.speed = 4;
    return agent;
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60)); }

  platform::RecastNavigation mesh_;
  platform::TrafficSystem traffic_{mesh_};
  platform::ScopedService<platform::NavigationService> scope_{traffic_};
  platform::Scene* scene_ = nullptr;
  std::vector<platform::GameObject*> roads_;  // east-west, north-south
  int cars_ = 0;
};

float Gap(const NavMeshAgent& back, const NavMeshAgent& front) {
  return front.transform().position().x - back.transform().position().x - 4;  // both 4 m long, along +x
}

TEST_F(Traffic, AQueueFormsBehindAStoppedCarWithoutTouchingAndClearsInOrder) {
  NavMeshAgent& stopped = AddCar({10, kRoadTop, -1.75f}, 90);
  NavMeshAgent& middle = AddCar({-10, kRoadTop, -1.75f}, 90);
  NavMeshAgent& last = AddCar({-20, kRoadTop, -1.75f}, 90);
  for (NavMeshAgent* car : {&middle, &last}) ASSERT_TRUE(car->SetDestination({28, kRoadTop, -1.75f}));
  float smallestGap = 100;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    Step();
    smallestGap = std::min({smallestGap, Gap(middle, stopped), Gap(last, middle)});
  }
  EXPECT_GT(smallestGap, 1.0f) << "each keeps a gap, never drives into the one ahead";
  EXPECT_LT(Gap(middle, stopped), 4.0f) << "the queue closes up";
  EXPECT_NEAR(middle.velocity().x, 0, 0.05f);

  ASSERT_TRUE(stopped.SetDestination({28, kRoadTop, -1.75f}));
  StepSeconds(3);
  EXPECT_GT(stopped.velocity().x, 1.0f) << "the head leaves first";
  StepSeconds(12);
  EXPECT_LT(last.transform().position().x, middle.transform().position().x) << "in order";
  EXPECT_GT(middle.transform().position().x, 15.0f) << "the queue cleared";
}

// A car on a clear road settles at its top speed; with a speed share of one half
// at half of it, also after changing back and forth while driving.
TEST_F(Traffic, ASpeedShareScalesTheCruisingSpeed) {
  NavMeshAgent& car = AddCar({-28, kRoadTop, -1.75f}, 90);
  ASSERT_TRUE(car.SetDestination({28, kRoadTop, -1.75f}));
  StepSeconds(4);
  const float full = car.velocity().x;
  EXPECT_NEAR(full, 4.0f, 0.6f);
  traffic_.SetSpeedShare(0.5f);
  StepSeconds(3);
  EXPECT_NEAR(car.velocity().x, full / 2, 0.15f);
  traffic_.SetSpeedShare(1.0f);
  StepSeconds(3);
  EXPECT_NEAR(car.velocity().x, full, 0.3f);
}

TEST_F(Traffic, CrossingCarsNeverShareTheJunctionBoxAndBothGetThrough) {
  traffic_.SetJunctions({{-5, -5, 5, 5}});
  NavMeshAgent& east = AddCar({-20, kRoadTop, -1.75f}, 90);
  NavMeshAgent& north = AddCar({1.75f, kRoadTop, -20}, 0);
  ASSERT_TRUE(east.SetDestination({25, kRoadTop, -1.75f}));
  ASSERT_TRUE(north.SetDestination({1.75f, kRoadTop, 25}));
  const auto inBox = [](const NavMeshAgent& car) {
    const platform::Footprint body = platform::Footprint::Of(car.gameObject());
    return body.Overlaps(platform::Footprint{0, 0, 0, 5, 5});
  };
  int framesBothIn = 0;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    Step();
    framesBothIn += inBox(east) && inBox(north);
  }
  EXPECT_EQ(framesBothIn, 0);
  EXPECT_GT(east.transform().position().x, 20.0f);
  EXPECT_GT(north.transform().position().z, 20.0f);
}

// A car whose way out is full waits at the stop line and is told how long; sent
// another way it waits anew, so that the game does not send it on every frame.
TEST_F(Traffic, AWaitForRoomOnTheWayOutIsToldAndStartsAnewOnAnotherWay) {
  traffic_.SetJunctions({{-5, -5, 5, 5}});
  AddCar({7, kRoadTop, -1.75f}, 90);  // stands just past the box, on the way east
  NavMeshAgent& car = AddCar({-14, kRoadTop, -1.75f}, 90);
  ASSERT_TRUE(car.SetDestination({25, kRoadTop, -1.75f}));
  StepSeconds(6);
  EXPECT_LT(car.transform().position().x, -5.0f) << "entered a box it could not leave";
  EXPECT_GT(car.waitingForRoom(), 2.0f);

  ASSERT_TRUE(car.SetDestination({1.75f, kRoadTop, 25}));  // north has room
  EXPECT_EQ(car.waitingForRoom(), 0.0f);
  StepSeconds(10);
  EXPECT_GT(car.transform().position().z, 15.0f);
  EXPECT_EQ(car.waitingForRoom(), 0.0f);
}

// Routes to a point asked for before snap onto the roads as they are now: where
// a point snaps is kept for speed, and must go with the mesh it was found on.
TEST_F(Traffic, APointAskedForAgainSnapsOntoTheRoadsAsTheyAreNow) {
  NavMeshAgent& car = AddCar({-14, kRoadTop, -1.75f}, 90);
  const Vector3 north(1.75f, kRoadTop, 25);
  ASSERT_TRUE(car.SetDestination(north));
  ASSERT_TRUE(car.SetDestination(north)) << "asked twice on one mesh";

  roads_[1]->transform().SetPosition({0, 0.4f, -10});  // the north-south road now ends at z = 20
  traffic_.MarkSourcesChanged();
  Vector3 snapped;
  ASSERT_TRUE(traffic_.SetAgentDestination(car, north, snapped));
  EXPECT_GT(snapped.z, 18.0f);
  EXPECT_LT(snapped.z, 20.1f) << "snapped to the road's new end, not where it ended before";
}

// A car turning out of the side road onto the lane, at an angle, has one of the
// lane close beside its nose: that one is held up by the turning car's body, so
// the turning car must not wait behind it, or both would stand for ever.
TEST_F(Traffic, ACarTurningOutDoesNotWaitForOneInTheLaneThatItsBodyHoldsUp) {
  // Added first, the one in the lane has the right of way: it does not wait for the turning one.
  NavMeshAgent& inLane = AddCar({1.6f, kRoadTop, 1.62f}, glm::degrees(-1.55f), 5.2f, 1.96f);
  NavMeshAgent& turning = AddCar({-1.09f, kRoadTop, 3.98f}, glm::degrees(-2.601f), 2.6f, 1.5f);
  ASSERT_TRUE(turning.SetDestination({-1.5f, kRoadTop, 3.3f}));
  for (const Vector3& next : {Vector3(-1.9f, kRoadTop, 2.9f), Vector3(-11, kRoadTop, 1.75f), Vector3(-25, kRoadTop, 1.75f)})
    ASSERT_TRUE(turning.DriveOnTo(next));
  ASSERT_TRUE(inLane.SetDestination({-4.5f, kRoadTop, 1.75f}));
  ASSERT_TRUE(inLane.DriveOnTo({-28, kRoadTop, 1.75f}));
  float closest = 100;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    Step();
    const platform::Footprint a = platform::Footprint::Of(turning.gameObject()), b = platform::Footprint::Of(inLane.gameObject());
    closest = std::min(closest, a.Separation(b));
  }
  EXPECT_GT(closest, 0.0f) << "the bodies touched";
  EXPECT_LT(turning.transform().position().x, -15.0f) << "the turning car stands";
  EXPECT_LT(inLane.transform().position().x, -10.0f) << "the car in the lane stands";
}

TEST_F(Traffic, TheHeadingTurnsNoFasterThanTheBodyAllowsAndNotAtAStandstill) {
  NavMeshAgent& car = AddCar({-20, kRoadTop, -1.75f}, 90);
  ASSERT_TRUE(car.SetDestination({-20, kRoadTop, -1.75f + 0.01f}));  // right beside it: no spin on the spot
  StepSeconds(1);
  EXPECT_NEAR(glm::degrees(std::atan2(car.transform().forward().x, car.transform().forward().z)), 90, 0.5f);

  ASSERT_TRUE(car.SetDestination({1.75f, kRoadTop, 25}));  // a left turn at the crossing
  float sharpest = 0;
  Vector3 before = car.transform().position();
  float yawBefore = 90;
  for (int frame = 0; frame < 15 * 60; ++frame) {
    Step();
    const Vector3 forward = car.transform().forward();
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    const float travelled = glm::length(car.transform().position() - before);
    if (travelled > 0.01f) sharpest = std::max(sharpest, std::abs(yaw - yawBefore) / glm::degrees(travelled));
    before = car.transform().position();
    yawBefore = yaw;
  }
  EXPECT_GT(car.transform().position().z, 20.0f);
  EXPECT_LT(sharpest, 1.0f / 2.4f) << "curvature of a 4 m body: a turning circle of at least 2.4 m";
}

}  // namespace

namespace {

TEST_F(Traffic, TheDebugViewShowsWhoHoldsTheJunctionAndWhoWaitsAtItsStopLine) {
  traffic_.SetJunctions({{-5, -5, 5, 5}});
  NavMeshAgent& first = AddCar({-9, kRoadTop, -1.75f}, 90);
  NavMeshAgent& second = AddCar({1.75f, kRoadTop, -15}, 0);
  ASSERT_TRUE(first.SetDestination({25, kRoadTop, -1.75f}));
  ASSERT_TRUE(second.SetDestination({1.75f, kRoadTop, 25}));
  StepSeconds(1.5f);
  const auto drawn = [&](NavMeshAgent& car, const platform::Color& color) {
    platform::RecordingGizmoDrawer drawer;
    car.OnDrawGizmos(drawer);
    return std::count_if(drawer.lines.begin(), drawer.lines.end(), [&](const auto& line) {
      return line.color.r == color.r && line.color.g == color.g && line.color.b == color.b;
    });
  };
  const platform::Color crossing(1, 0.9f, 0.2f, 1), waiting(1, 0.2f, 0.2f, 1);
  EXPECT_EQ(drawn(first, crossing), 8) << "its body and the box it holds";
  EXPECT_EQ(drawn(second, waiting), 4) << "its body, held at the stop line";
  EXPECT_EQ(drawn(second, crossing), 0);
}

}  // namespace
