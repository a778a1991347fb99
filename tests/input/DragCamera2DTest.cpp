/*
 * Exercises one-pointer panning, flinging, limits and scripted centring of a camera rig by queuing
 * input events and running frames of a headless scene. The fixtures load that scene in their
 * constructors, so derived fixtures and test bodies can change the camera straight away. Input
 * goes in through Frame and Drag, and results are read back as the rig's position, the pan target,
 * the last pointer position and the flinging state. The limits follow the field of view when a
 * frame runs, so tests that change the view run a frame before relying on them. Durations are
 * counted in frames of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include "input/InputScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Time.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace input_tests {
namespace {

constexpr float kTolerance = 1e-4f;

// Compares axis by axis, so a failure names the coordinate that is off. The tolerance is in world
// units, and callers widen it where the expected value itself comes from ray hits.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class DragCamera : public InputScene {
 protected:
  // Loading here, in the base of the other fixtures, means their constructors already find the
  // camera and the rig in the scene.
  DragCamera() { Load(); }
  // The time scale is static state that outlives the fixture. Without this, the test that freezes
  // time would leave it at 0 for later tests in the same process.
  ~DragCamera() override { platform::Time::SetTimeScale(1); }

  // Presses at `from`, then moves through `path`, a frame each.
  void Drag(Vector2 from, std::initializer_list<Vector2> path) {
    // The press gets a frame of its own, so the first move is seen as a move from a known press.
    // The pointer is still down when Drag returns: a caller that wants a release must queue
    // PointerUp itself.
    Frame({InputEvent::PointerDown(from)});
    for (Vector2 to : path) Frame({InputEvent::PointerMove(to)});
  }
};

// The dead zone is 3 mm: 18.9 pixels at the 160 dpi of a headless run.
TEST_F(DragCamera, APointerThatStaysWithinThreeMillimetresOfThePressNeverMovesTheRigButIsFollowed) {
  const Vector3 before = rig();
  Frame({InputEvent::PointerDown({100, 100})});
  // The second and third points lie about 25.5 and 23.4 pixels from the press in a straight line,
  // yet at most 18 along either axis. Holding the rig still there needs a zone measured per axis,
  // since a circle of 18.9 pixels would already have been left.
  for (Vector2 to : {Vector2(118, 100), Vector2(118, 118), Vector2(82, 85), Vector2(100, 82)}) {
    Frame({InputEvent::PointerMove(to)});
    EXPECT_EQ(drag().mouselastPosition, Vector3(to, 0));
  }
  Frame({InputEvent::PointerUp({100, 82})});
  EXPECT_EQ(drag().mouselastPosition, Vector3(100, 82, 0));
  // Checked after the release as well as the moves, and exactly, so neither a late pan nor a fling
  // may shift the rig by even a rounding step.
  EXPECT_EQ(rig(), before);
}

struct TrackCase {
  const char* name;
  float fieldOfView;
  float pitch;  // degrees down from the horizon
};

class GroundTracking : public DragCamera, public ::testing::WithParamInterface<TrackCase> {
 protected:
  GroundTracking() {
    const float pitch = glm::radians(GetParam().pitch);
    // Puts the camera 50 units from the rig's origin, backwards along its own line of sight, so
    // that it looks at the origin at any pitch. At 90 degrees that is (0, 50, 0); at 58 degrees it
    // is about (0, 42.4, -26.5).
    camera().transform().SetLocalPosition({0, 50 * std::sin(pitch), -50 * std::cos(pitch)});
    camera().transform().SetLocalRotation(platform::EulerDegrees({GetParam().pitch, 0, 0}));
    camera().fieldOfView = GetParam().fieldOfView;
    // Lets the drag camera take up the new field of view, and with it the limits, before a test
    // presses.
    Frame();
  }
  // Drops the depth in z and keeps the pixel position, which can then be compared with the finger.
  Vector2 SeenAt(const Vector3& ground) {
    const Vector3 screen = camera().WorldToScreenPoint(ground);
    return {screen.x, screen.y};
  }
};

TEST_P(GroundTracking, TheGroundPressedStaysUnderTheFingerAtEveryStepAndAfterTheRelease) {
  Vector3 pressed;
  // The ground point has to be taken before the drag, because the same pixel shows other ground
  // once the rig has moved.
  ASSERT_TRUE(drag().GroundUnder({200, 300, 0}, pressed));
  Frame({InputEvent::PointerDown({200, 300})});
  // The first step is 30 pixels along x and so leaves the dead zone at once. The ground must then
  // be under the finger in full, which means the pixels travelled inside the zone are panned too
  // and not swallowed.
  for (Vector2 to : {Vector2(230, 310), Vector2(290, 380), Vector2(400, 520), Vector2(380, 600)}) {
    Frame({InputEvent::PointerMove(to)});
    const Vector2 seen = SeenAt(pressed);
    EXPECT_NEAR(seen.x, to.x, 0.5f);
    EXPECT_NEAR(seen.y, to.y, 0.5f);
  }
  Step(6);  // held still for a tenth of a second: no fling
  Frame({InputEvent::PointerUp({380, 600})});
  // Half a second is enough for an unwanted glide to show up as an offset from the release point.
  Step(30);
  EXPECT_NEAR(SeenAt(pressed).x, 380, 0.5f);
  EXPECT_NEAR(SeenAt(pressed).y, 600, 0.5f);
}

// Pairs the two ends of the zoom range and the scene's own 20 degrees with a vertical and a tilted
// view. In the tilted one, equal pixel steps cover unequal stretches of ground.
INSTANTIATE_TEST_SUITE_P(Views, GroundTracking,
                         ::testing::Values(TrackCase{"FromAbove", 20, 90}, TrackCase{"ZoomedOut", 30, 90},
                                           TrackCase{"TiltedZoomedIn", 15, 58}, TrackCase{"TiltedZoomedOut", 30, 58}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragCamera, TheDeadZoneIsMeasuredFromThePressEvenAfterPanning) {
  // 40 pixels are well outside the zone, so this pans. The next move returns to 10 pixels from the
  // press: it pans nothing but still becomes the last pointer position.
  Drag({100, 100}, {{140, 100}});
  const Vector3 afterPan = rig();
  Frame({InputEvent::PointerMove({110, 100})});  // back within 3 mm of the press
  ExpectNear(rig(), afterPan);
  Frame({InputEvent::PointerMove({180, 100})});  // out again: pans from 110, the last step's point
  Vector3 from, to;
  // Both points are read after the pan, yet their difference is the one the step used: moving the
  // rig shifts both hits by the same amount. Measuring from 140 instead of 110 would give a
  // shorter pan and fail.
  ASSERT_TRUE(drag().GroundUnder({110, 100, 0}, from) && drag().GroundUnder({180, 100, 0}, to));
  ExpectNear(rig(), afterPan + (from - to), 1e-3f);
}

// Where the pointer's ray misses the ground (a camera looking at the horizon),
// a step of one screen width pans dragSpeed x 10 x tan(fov / 2), against the pointer.
struct HorizonCase {
  const char* name;
  float fieldOfView;
  Vector2 step;
  Vector3 targetMove;
};

class OverTheHorizon : public DragCamera, public ::testing::WithParamInterface<HorizonCase> {};

TEST_P(OverTheHorizon, APanFallsBackToTheDragSpeedScaledByTheZoom) {
  camera().transform().SetLocalRotation(platform::EulerDegrees({0, 0, 0}));  // looks at the horizon
  camera().fieldOfView = GetParam().fieldOfView;
  // Equal values at both ends of the zoom make the interpolation flat, so any field of view gets
  // -1000 to 1000. The authored values, extended to 90 degrees, would give x limits of 19 and -19,
  // which no target could satisfy.
  for (float* limit : {&drag().min_xLimit_AtMinFOV, &drag().min_xLimit_AtMaxFOV, &drag().min_yLimit_AtMinFOV,
                       &drag().min_yLimit_AtMaxFOV})
    *limit = -1000;
  for (float* limit : {&drag().max_xLimit_AtMinFOV, &drag().max_xLimit_AtMaxFOV, &drag().max_yLimit_AtMinFOV,
                       &drag().max_yLimit_AtMaxFOV})
    *limit = 1000;
  Frame();
  // At height 700 the pointer is above the middle of the 960 pixel screen, so with a level camera
  // its ray rises and misses the ground. The 30 pixels leave the dead zone beforehand, which
  // leaves the measured step as pure pan.
  Drag({100, 700}, {{130, 700}});
  const Vector3 before = drag().PanTarget();
  Frame({InputEvent::PointerMove(Vector2(130, 700) + GetParam().step)});
  ExpectNear(drag().PanTarget() - before, GetParam().targetMove);
}

// At 90 degrees tan(45) is 1, so the full width gives 0.6. At 60 degrees tan(30) is 0.57735 and
// the same step gives about 0.346. The 200 pixel vertical step gives 0.6 x 200 / 540, about 0.222,
// along z.
INSTANTIATE_TEST_SUITE_P(Directions, OverTheHorizon,
                         ::testing::Values(HorizonCase{"RightAtNinety", 90, {kScreenWidth, 0}, {-0.6f, 0, 0}},
                                           // the vertical step is over the width too
                                           HorizonCase{"UpAtNinety", 90, {0, 200}, {0, 0, -0.6f * 200 / kScreenWidth}},
                                           HorizonCase{"RightAtSixty", 60, {kScreenWidth, 0}, {-0.6f * 0.57735f, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragCamera, TwoFingersOrADisabledDragChangeNothingNotEvenTheLastPointerPosition) {
  Frame({InputEvent::TouchDown(1, {100, 100}), InputEvent::TouchDown(2, {300, 300})});
  Frame({InputEvent::TouchMove(1, {160, 100})});
  Frame({InputEvent::TouchMove(1, {220, 100})});
  EXPECT_EQ(drag().mouselastPosition, Vector3(100, 100, 0));
  Frame({InputEvent::TouchUp(1, {220, 100}), InputEvent::TouchUp(2, {300, 300})});
  const Vector3 afterPinch = rig();  // the pinch holds the ground under the fingers; no pan
  // The target must agree with the rig after the pinch, or a leftover difference would pull the
  // view away once panning resumes.
  EXPECT_EQ(drag().PanTarget(), afterPinch);

  drag().dragEnabled = false;
  Drag({100, 100}, {{160, 100}, {220, 100}});
  EXPECT_EQ(drag().mouselastPosition, Vector3(100, 100, 0));
  EXPECT_EQ(rig(), afterPinch);
}

TEST_F(DragCamera, OneFingerPansLikeTheMouse) {
  Frame({InputEvent::TouchDown(4, {100, 100})});
  Frame({InputEvent::TouchMove(4, {130, 100})});
  // The view moves against the finger: a move to the right sends the rig towards negative x.
  EXPECT_LT(rig().x, 0);
}

class Fling : public DragCamera {
 protected:
  // A quick drag to the right, 30 pixels a frame, released while moving.
  void Flick() {
    // 30 pixels a frame is 1800 pixels a second. The release comes one frame after the last move
    // and at the same point, so a single frame without movement must not count as holding still.
    Drag({100, 400}, {{130, 400}, {160, 400}, {190, 400}, {220, 400}});
    Frame({InputEvent::PointerUp({220, 400})});
  }
};

TEST_F(Fling, AReleaseWhileMovingGlidesOnSlowingDownUntilItStops) {
  Flick();
  float last = rig().x;
  // Starts far above any real step, so the first frame of the glide passes the slowing-down check.
  float lastStep = 1e9f;
  int gliding = 0;
  for (int frame = 0; frame < 300 && drag().flinging(); ++frame, ++gliding) {
    Frame();
    // The rig glides towards negative x, so subtracting this way round gives a positive step.
    const float step = last - rig().x;
    EXPECT_GT(step, 0) << "keeps the drag's direction, frame " << frame;
    EXPECT_LE(step, lastStep + 1e-6f) << "never speeds up, frame " << frame;
    last = rig().x;
    lastStep = step;
  }
  EXPECT_FALSE(drag().flinging()) << "stops within five seconds";
  EXPECT_GT(gliding, 20);
  const Vector3 stopped = rig();
  Step(30);
  EXPECT_EQ(rig(), stopped);
}

TEST_F(Fling, AFingerHeldStillBeforeTheReleaseOrAPressOnTheGlidingViewStopsIt) {
  Drag({100, 400}, {{130, 400}, {160, 400}, {190, 400}});
  // Five frames, about 83 milliseconds, are already long enough to cancel the fling.
  Step(5);
  Frame({InputEvent::PointerUp({190, 400})});
  EXPECT_FALSE(drag().flinging());

  Flick();
  Step(3);
  ASSERT_TRUE(drag().flinging());
  Frame({InputEvent::PointerDown({300, 300})});
  EXPECT_FALSE(drag().flinging());
  // Taken after the press frame, so movement in that frame is allowed but none afterwards.
  const Vector3 caught = rig();
  Step(10);
  EXPECT_EQ(rig(), caught);
}

TEST_F(Fling, AGlideStopsAtTheLimits) {
  camera().fieldOfView = 30;  // x -53..53
  Frame();
  // Moves the rig behind the drag's back, one unit short of the limit. The press in Flick brings
  // the pan target to this position.
  drag().transform().SetLocalPosition({-52, 0, 0});
  Flick();
  Step(120);
  EXPECT_FLOAT_EQ(rig().x, -53);
  EXPECT_FALSE(drag().flinging());
}

// The minZ and maxZ values are compared with min_yLimit and max_yLimit: the fields named for y
// bound the rig's world z.
struct FovCase {
  float fieldOfView;
  float minX, maxX, minZ, maxZ;
};

class LimitsAtFov : public DragCamera, public ::testing::WithParamInterface<FovCase> {};

TEST_P(LimitsAtFov, TheLimitsFollowTheFieldOfViewLinearly) {
  // Beyond the authored pair the same slope goes on. The lower x limit rises 18 units over 15
  // degrees, or 1.2 per degree, so 45 degrees gives -53 + 18 = -35 and 7.5 degrees gives -71 - 9 =
  // -80.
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

TEST_F(DragCamera, TheRigIsHeldAtTheLimitsOnXAndZ) {
  camera().fieldOfView = 30;  // x -53..53, z -39..20
  Frame();
  for (int i = 0; i < 40; ++i) {  // about 500 units to the left, most of a screen at a time
    Drag({20, 100}, {{60, 100}, {520, 100}});
    Frame({InputEvent::PointerUp({520, 100})});
  }
  EXPECT_FLOAT_EQ(rig().x, -53);
  // Upward strokes push the rig towards negative z, again far past the limit. Presses and releases
  // alternate, so a glide from one stroke is caught by the next press.
  for (int i = 0; i < 40; ++i) {
    Drag({100, 20}, {{100, 60}, {100, 940}});
    Frame({InputEvent::PointerUp({100, 940})});
  }
  EXPECT_FLOAT_EQ(rig().z, -39);
}

TEST_F(DragCamera, FrozenTimeMovesTheTargetButNotTheRigAndAPressDropsTheTarget) {
  platform::Time::SetTimeScale(0);
  Drag({100, 100}, {{130, 100}, {300, 100}});
  EXPECT_LT(drag().PanTarget().x, -1);
  EXPECT_EQ(rig(), Vector3(0, 0, 0));
  Frame({InputEvent::PointerUp({300, 100})});
  Frame({InputEvent::PointerDown({100, 100})});
  // Without this reset, the distance dragged during the freeze would still be waiting in the
  // target and would move the view when time resumes.
  EXPECT_EQ(drag().PanTarget(), rig());
}

TEST_F(DragCamera, APressRecordsTheTagOfWhatItsRayHitsAndTheReleaseForgetsIt) {
  platform::GameObject& car = scene().CreateGameObject("Car");
  car.SetTag("Vehicle");
  car.AddComponent<platform::BoxCollider>().size = {4, 4, 4};
  Frame({InputEvent::PointerDown({270, 480})});  // the middle of the view, straight above the car
  // The object is named Car and tagged Vehicle, so the two cannot be confused here.
  EXPECT_EQ(drag().LastHitObject(), "Vehicle");
  Frame({InputEvent::PointerUp({270, 480})});
  EXPECT_EQ(drag().LastHitObject(), "");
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
  // The built-in offset is (30, 0, 10), and the point's height of 7 is dropped: (100, 7, 100)
  // becomes (130, 0, 110), well outside the x limit of 53 and the z limit of 20.
  drag().MoveCameraForCenter({100, 7, 100}, [&] { ++calls; }, 1.0f, false, false);
  // One second is 60 frames. The callback must stay silent through the 59th and run once on the
  // 60th.
  Step(59);
  EXPECT_EQ(calls, 0);
  EXPECT_NE(rig(), Vector3(130, 0, 110));
  Step(1);
  EXPECT_EQ(calls, 1);
  ExpectNear(rig(), {130, 0, 110});
}

TEST_F(CentringMove, WithClampsLandsInsideTheLimitsOfTheMomentOfTheCall) {
  // With the offset the target would be (130, 0, 110), which the limits at 30 degrees cut to 53
  // and 20. Clamping at the limits of 15 degrees would give 71 and 56 instead.
  drag().MoveCameraForCenter({100, 7, 100}, {}, 1.0f, true, true);
  camera().fieldOfView = 15;  // wider limits from now on; the target is already chosen
  Step(60);
  ExpectNear(rig(), {53, 0, 20});
  // The first flag clamps z and the second clamps x, the reverse of the order one might expect.
  drag().MoveCameraForCenterWithoutOffset({-100, 7, -100}, {}, 0.5f, true, false);
  Step(30);
  ExpectNear(rig(), {-100, 0, -60});  // x not clamped; z clamped at the limits of 15 degrees
}

TEST_F(CentringMove, ASecondCentringCancelsTheFirstAndOnlyItsCallbackRuns) {
  int first = 0, second = 0;
  drag().MoveCameraForCenterWithoutOffset({10, 0, 10}, [&] { ++first; }, 1.0f, false, false);
  Step(30);
  drag().MoveCameraForCenterWithoutOffset({-10, 0, -10}, [&] { ++second; }, 1.0f, false, false);
  // Runs past the end of both moves, so a first move that was still alive would have had time to
  // call back.
  Step(120);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  ExpectNear(rig(), {-10, 0, -10});
}

TEST_F(CentringMove, ResetKeepsXAndGoesToGroundHeightAndTheMaxFovNearZOverFiveSeconds) {
  drag().transform().SetLocalPosition({7, 3, 4});
  drag().DoReset();
  // Five seconds are 300 frames; this stops one frame before the end.
  Step(299);
  EXPECT_GT(std::abs(rig().z - -39), 0.01f) << "still on its way just before 5 s";
  Step(1);
  ExpectNear(rig(), {7, 0, -39});
}

}  // namespace
}  // namespace input_tests
