#include <gtest/gtest.h>

#include "input/InputScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Time.h"

namespace input_tests {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class DragCamera : public InputScene {
 protected:
  DragCamera() { Load(); }
  ~DragCamera() override { platform::Time::SetTimeScale(1); }

  // Presses at `from`, then moves through `path`, a frame each.
  void Drag(Vector2 from, std::initializer_list<Vector2> path) {
    Frame({InputEvent::PointerDown(from)});
    for (Vector2 to : path) Frame({InputEvent::PointerMove(to)});
  }
};

TEST_F(DragCamera, APointerThatStaysWithinTwentyPixelsOfThePressNeverMovesTheRigButIsFollowed) {
  const Vector3 before = rig();
  Frame({InputEvent::PointerDown({100, 100})});
  for (Vector2 to : {Vector2(115, 100), Vector2(120, 120), Vector2(80, 85), Vector2(100, 80)}) {
    Frame({InputEvent::PointerMove(to)});
    EXPECT_EQ(drag().mouselastPosition, Vector3(to, 0));
  }
  Frame({InputEvent::PointerUp({100, 80})});
  EXPECT_EQ(drag().mouselastPosition, Vector3(100, 80, 0));
  EXPECT_EQ(rig(), before);
}

TEST_F(DragCamera, TwentyOnePixelsFromThePressPansAgainstThePointerEasingByFiveTimesTheFrameTime) {
  Drag({100, 100}, {{121, 100}});
  const float targetX = -0.06f * (21 / kScreenWidth) * 10;
  ExpectNear(drag().PanTarget(), {targetX, 0, 0});
  ExpectNear(rig(), {targetX * 5 * kFrame, 0, 0});
}

TEST_F(DragCamera, TheDeadZoneIsMeasuredFromThePressEvenAfterPanning) {
  Drag({100, 100}, {{140, 100}});
  const Vector3 afterPan = drag().PanTarget();
  Frame({InputEvent::PointerMove({110, 100})});  // back within 20 pixels of the press
  ExpectNear(drag().PanTarget(), afterPan);
  Frame({InputEvent::PointerMove({160, 100})});  // out again: pans from 110, the last step's point
  ExpectNear(drag().PanTarget(), afterPan + Vector3(-0.06f * (50 / kScreenWidth) * 10, 0, 0));
}

struct ScreenStep {
  const char* name;
  Vector2 step;
  Vector3 targetMove;
};

class ScreenWideStep : public DragCamera, public ::testing::WithParamInterface<ScreenStep> {};

TEST_P(ScreenWideStep, AStepOfOneScreenWidthMovesTheTargetSixTenthsAgainstIt) {
  Drag({100, 100}, {{130, 100}});
  const Vector3 before = drag().PanTarget();
  Frame({InputEvent::PointerMove(Vector2(130, 100) + GetParam().step)});
  ExpectNear(drag().PanTarget() - before, GetParam().targetMove);
}

INSTANTIATE_TEST_SUITE_P(Directions, ScreenWideStep,
                         ::testing::Values(ScreenStep{"Right", {kScreenWidth, 0}, {-0.6f, 0, 0}},
                                           // the vertical step is over the width too
                                           ScreenStep{"Up", {0, kScreenWidth}, {0, 0, -0.6f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragCamera, TwoFingersOrADisabledDragChangeNothingNotEvenTheLastPointerPosition) {
  Frame({InputEvent::TouchDown(1, {100, 100}), InputEvent::TouchDown(2, {300, 300})});
  Frame({InputEvent::TouchMove(1, {160, 100})});
  Frame({InputEvent::TouchMove(1, {220, 100})});
  EXPECT_EQ(drag().mouselastPosition, Vector3(100, 100, 0));
  EXPECT_EQ(drag().PanTarget(), Vector3(0, 0, 0));
  Frame({InputEvent::TouchUp(1, {220, 100}), InputEvent::TouchUp(2, {300, 300})});

  drag().dragEnabled = false;
  Drag({100, 100}, {{160, 100}, {220, 100}});
  EXPECT_EQ(drag().mouselastPosition, Vector3(100, 100, 0));
  EXPECT_EQ(drag().PanTarget(), Vector3(0, 0, 0));
  EXPECT_EQ(rig(), Vector3(0, 0, 0));
}

TEST_F(DragCamera, OneFingerPansLikeTheMouse) {
  Frame({InputEvent::TouchDown(4, {100, 100})});
  Frame({InputEvent::TouchMove(4, {130, 100})});
  EXPECT_LT(drag().PanTarget().x, 0);
}

struct FovCase {
  float fieldOfView;
  float minX, maxX, minZ, maxZ;
};

class LimitsAtFov : public DragCamera, public ::testing::WithParamInterface<FovCase> {};

TEST_P(LimitsAtFov, TheLimitsFollowTheFieldOfViewLinearly) {
  camera().fieldOfView = GetParam().fieldOfView;
  Frame();
  EXPECT_NEAR(drag().min_xLimit, GetParam().minX, kTolerance);
  EXPECT_NEAR(drag().max_xLimit, GetParam().maxX, kTolerance);
  EXPECT_NEAR(drag().min_yLimit, GetParam().minZ, kTolerance);
  EXPECT_NEAR(drag().max_yLimit, GetParam().maxZ, kTolerance);
}

// Authored: at 15 degrees x -71..71, z -60..56; at 30 degrees x -53..53, z -39..20.
INSTANTIATE_TEST_SUITE_P(FieldsOfView, LimitsAtFov,
                         ::testing::Values(FovCase{15, -71, 71, -60, 56}, FovCase{30, -53, 53, -39, 20},
                                           FovCase{22.5f, -62, 62, -49.5f, 38},
                                           FovCase{45, -35, 35, -18, -16},    // beyond maxFov: extrapolated
                                           FovCase{7.5f, -80, 80, -70.5f, 74}));  // below minFov

TEST_F(DragCamera, TheTargetIsHeldAtTheLimitsOnXAndZWhileYIsFree) {
  camera().fieldOfView = 30;  // x -53..53, z -39..20
  drag().cameraRotation = {30, 0, 0};  // tilts an upward drag partly into y
  Drag({100, 100}, {{130, 100}, {130 - 100 * kScreenWidth, 100}});
  EXPECT_FLOAT_EQ(drag().PanTarget().x, 53);
  Frame({InputEvent::PointerUp({130 - 100 * kScreenWidth, 100})});
  Drag({100, 100}, {{100, 130}, {100, 130 + 100 * kScreenWidth}});
  EXPECT_FLOAT_EQ(drag().PanTarget().z, -39);
  EXPECT_GT(std::abs(drag().PanTarget().y), 25) << "about 60 sin 30 degrees, with no limit on y";
}

TEST_F(DragCamera, FrozenTimeMovesTheTargetButNotTheRig) {
  platform::Time::SetTimeScale(0);
  Drag({100, 100}, {{130, 100}, {300, 100}});
  EXPECT_LT(drag().PanTarget().x, -0.1f);
  EXPECT_EQ(rig(), Vector3(0, 0, 0));
}

TEST_F(DragCamera, APressRecordsTheTagOfWhatItsRayHitsAndTheReleaseForgetsIt) {
  platform::GameObject& car = scene().CreateGameObject("Car");
  car.SetTag("Vehicle");
  car.AddComponent<platform::BoxCollider>().size = {4, 4, 4};
  Frame({InputEvent::PointerDown({270, 480})});  // the middle of the view, straight above the car
  EXPECT_EQ(drag().LastHitObject(), "Vehicle");
  Frame({InputEvent::PointerUp({270, 480})});
  EXPECT_EQ(drag().LastHitObject(), "");
}

TEST_F(DragCamera, APressDropsTheLagOfThePreviousDrag) {
  Drag({100, 100}, {{200, 100}});
  Frame({InputEvent::PointerUp({200, 100})});
  ASSERT_NE(drag().PanTarget(), rig());
  Frame({InputEvent::PointerDown({100, 100})});
  EXPECT_EQ(drag().PanTarget(), rig());
}

class CentringMove : public DragCamera {
 protected:
  CentringMove() {
    camera().fieldOfView = 30;  // x -53..53, z -39..20
    Frame();
  }
};

TEST_F(CentringMove, WithoutClampsLandsAtThePointPlusTheOffsetAtGroundHeightEvenBeyondTheLimits) {
  int calls = 0;
  drag().MoveCameraForCenter({100, 7, 100}, [&] { ++calls; }, 1.0f, false, false);
  Step(59);
  EXPECT_EQ(calls, 0);
  EXPECT_NE(rig(), Vector3(130, 0, 110));
  Step(1);
  EXPECT_EQ(calls, 1);
  ExpectNear(rig(), {130, 0, 110});
}

TEST_F(CentringMove, WithClampsLandsInsideTheLimitsOfTheMomentOfTheCall) {
  drag().MoveCameraForCenter({100, 7, 100}, {}, 1.0f, true, true);
  camera().fieldOfView = 15;  // wider limits from now on; the target is already chosen
  Step(60);
  ExpectNear(rig(), {53, 0, 20});
  drag().MoveCameraForCenterWithoutOffset({-100, 7, -100}, {}, 0.5f, true, false);
  Step(30);
  ExpectNear(rig(), {-100, 0, -60});  // x not clamped; z clamped at the limits of 15 degrees
}

TEST_F(CentringMove, ASecondCentringCancelsTheFirstAndOnlyItsCallbackRuns) {
  int first = 0, second = 0;
  drag().MoveCameraForCenterWithoutOffset({10, 0, 10}, [&] { ++first; }, 1.0f, false, false);
  Step(30);
  drag().MoveCameraForCenterWithoutOffset({-10, 0, -10}, [&] { ++second; }, 1.0f, false, false);
  Step(120);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  ExpectNear(rig(), {-10, 0, -10});
}

TEST_F(CentringMove, ResetKeepsXAndGoesToGroundHeightAndTheMaxFovNearZOverFiveSeconds) {
  drag().transform().SetLocalPosition({7, 3, 4});
  drag().DoReset();
  Step(299);
  EXPECT_GT(std::abs(rig().z - -39), 0.01f) << "still on its way just before 5 s";
  Step(1);
  ExpectNear(rig(), {7, 0, -39});
}

}  // namespace
}  // namespace input_tests
