/*
 * Exercises two-finger pinches, the mouse wheel, double taps and the switch for pointer
 * notifications against the same headless scene. The tests queue touches or pointer events, run
 * frames, and check the camera's field of view together with where chosen ground points appear on
 * screen. Ground points are picked before a gesture and projected afterwards, which shows whether
 * the zoom kept its focus. The scene opens at 20 degrees with a range of 15 to 30, and tests that
 * need to zoom closer lower zoomOutMin first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <glm/trigonometric.hpp>

#include "generic/AccessibilityPrefs.h"
#include "input/EventSystemUtility.h"
#include "input/InputScene.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace input_tests {
namespace {

class Pinch : public InputScene {
 protected:
  Pinch() { Load(); }

  // Fingers down in one frame, then a frame without movement, so that the
  // press's own pinch step lies behind.
  void PutDown(const std::vector<Vector2>& fingers) {
    // Each finger lands in a frame of its own, with touch ids counted from 1 in the order given.
    // Later moves and releases must use those ids.
    for (std::size_t i = 0; i < fingers.size(); ++i)
      Frame({InputEvent::TouchDown(static_cast<int>(i) + 1, fingers[i])});
    Frame();
  }
  float fov() { return camera().fieldOfView; }
};

class FingerCount : public Pinch, public ::testing::WithParamInterface<int> {};

// Putting three fingers down passes through a frame with exactly two. That is harmless, as they
// have not moved and 20 degrees is inside the range.
TEST_P(FingerCount, AnythingButTwoTouchesLeavesTheZoomAlone) {
  std::vector<Vector2> fingers;
  for (int i = 0; i < GetParam(); ++i) fingers.push_back({100.0f + 100 * i, 480});
  PutDown(fingers);
  std::vector<InputEvent> spread;
  // The gap between neighbours grows from 100 to 200 pixels, which would be a clear zoom if two of
  // the touches were taken as a pinch.
  for (int i = 0; i < GetParam(); ++i) spread.push_back(InputEvent::TouchMove(i + 1, {50.0f + 200 * i, 480}));
  for (const InputEvent& event : spread) Frame({event});
  EXPECT_EQ(fov(), 20);
}

INSTANTIATE_TEST_SUITE_P(Touches, FingerCount, ::testing::Values(0, 1, 3));

TEST_F(Pinch, TwoFingersHeldStillLeaveTheZoomAlone) {
  PutDown({{200, 480}, {300, 480}});
  Frame();
  Frame();
  EXPECT_EQ(fov(), 20);
}

Vector3 GroundUnder(DragCamera2D& drag, Vector2 screen) {
  Vector3 ground;
  // An EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
  // value.
  EXPECT_TRUE(drag.GroundUnder(Vector3(screen, 0), ground));
  return ground;
}

void ExpectSeenAt(const platform::Camera& camera, const Vector3& ground, Vector2 screen) {
  const Vector3 seen = camera.WorldToScreenPoint(ground);
  EXPECT_NEAR(seen.x, screen.x, 0.5f);
  EXPECT_NEAR(seen.y, screen.y, 0.5f);
}

TEST_F(Pinch, TheGroundUnderBothFingersStaysUnderThemAsTheySpreadOrCloseOrMove) {
  // The widest step stretches the finger distance from about 112 to 179 pixels, which needs a view
  // of about 12.6 degrees. The usual stop at 15 would let the ground slip from under the fingers.
  pinch().zoomOutMin = 5;
  PutDown({{200, 400}, {300, 450}});
  const Vector3 under1 = GroundUnder(drag(), {200, 400});
  const Vector3 under2 = GroundUnder(drag(), {300, 450});
  // The line between the fingers keeps its 2:1 slope throughout, since zooming and panning cannot
  // turn the view to follow a twist. The last step shifts both fingers by (40, 30), so it pans
  // without zooming.
  const std::vector<std::pair<Vector2, Vector2>> steps{
      {{190, 395}, {310, 455}}, {{170, 380}, {330, 460}}, {{210, 405}, {290, 445}}, {{250, 435}, {330, 475}}};
  for (const auto& [to1, to2] : steps) {
    Frame({InputEvent::TouchMove(1, to1), InputEvent::TouchMove(2, to2)});
    ExpectSeenAt(camera(), under1, to1);
    ExpectSeenAt(camera(), under2, to2);
  }
  EXPECT_NE(fov(), 20);
}

struct EndCase {
  const char* name;
  float startFov;
  float spread;  // change of the finger distance, pixels
  float endFov;
};

class PinchEnd : public Pinch, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PinchEnd, TheZoomIsHeldWithinFifteenToThirtyDegrees) {
  camera().fieldOfView = GetParam().startFov;
  Frame({InputEvent::TouchDown(1, {200, 480}), InputEvent::TouchDown(2, {400, 480})});
  camera().fieldOfView = GetParam().startFov;  // undo the press's zero step, which clamps
  const float half = GetParam().spread / 2;
  // The fingers start 200 pixels apart. Spreading them to 300 would take 15.2 degrees to about
  // 10.2, and closing them to 100 would take 29.8 to about 56, so both moves run into the stops. A
  // spread of 0 still applies the range, which brings 40 back to 30 and 10 up to 15.
  Frame({InputEvent::TouchMove(1, {200 - half, 480}), InputEvent::TouchMove(2, {400 + half, 480})});
  EXPECT_FLOAT_EQ(fov(), GetParam().endFov);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PinchEnd,
    ::testing::Values(EndCase{"HeldAtTheNearEnd", 15.2f, 100, 15}, EndCase{"HeldAtTheFarEnd", 29.8f, -100, 30},
                      EndCase{"StillBringsAWideViewInside", 40, 0, 30},
                      EndCase{"StillBringsANarrowViewInside", 10, 0, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pinch, APressWhileTwoFingersMoveAppliesTheFramesPinchOnce) {
  // The later spread from 100 to 150 pixels takes 25 degrees to about 16.8, still inside the
  // range. From 20 it would need about 13.4, and the stop at 15 would spoil the check of the
  // ground points.
  camera().fieldOfView = 25;
  PutDown({{200, 480}, {300, 480}});
  Frame({InputEvent::TouchUp(1, {200, 480})});  // finger 2 stays; the pointer is free again
  Frame();
  // Both points are read just before finger 1 returns, so they describe the view that the combined
  // press and move starts from.
  const Vector3 under2 = GroundUnder(drag(), {300, 480});
  const Vector3 under1 = GroundUnder(drag(), {200, 480});
  // Finger 1 comes back (a press through the hub) while finger 2 moves away by 50 pixels.
  Frame({InputEvent::TouchDown(1, {200, 480}), InputEvent::TouchMove(2, {350, 480})});
  // Applying the pinch a second time in the frame would zoom further than the fingers spread and
  // push the ground away from them.
  ExpectSeenAt(camera(), under1, {200, 480});
  ExpectSeenAt(camera(), under2, {350, 480});
}

TEST_F(Pinch, TheWheelZoomsAboutTheCursorWithinTheSameRangeAndAStillWheelDoesNothing) {
  // The wheel event carries no position, so the cursor has to be placed beforehand.
  Frame({InputEvent::PointerMove({400, 700})});
  const Vector3 under = GroundUnder(drag(), {400, 700});
  Frame({InputEvent::Wheel(1)});
  EXPECT_LT(fov(), 20);
  EXPECT_GT(fov(), 15);
  ExpectSeenAt(camera(), under, {400, 700});
  Frame({InputEvent::Wheel(-20)});
  EXPECT_FLOAT_EQ(fov(), 30);
  // Set from outside and beyond the range on purpose. A pinch step would pull it back to 30, but
  // an idle frame must leave it alone.
  camera().fieldOfView = 40;
  Frame();
  EXPECT_FLOAT_EQ(fov(), 40) << "no wheel, no touches: nothing pulls the view inside";
}

class DoubleTap : public Pinch {
 protected:
  // Halving the view from 20 degrees ends near 10.1, below the usual stop at 15, so the range is
  // opened up.
  DoubleTap() { pinch().zoomOutMin = 5; }
  void TapAt(Vector2 at) {
    Frame({InputEvent::PointerDown(at)});
    Frame({InputEvent::PointerUp(at)});
  }
};

TEST_F(DoubleTap, TwoQuickTapsZoomInHalfwayAboutTheTap) {
  // The taps are about 3.6 pixels apart, close enough to count as a pair while still telling which
  // of them is the focus.
  const Vector3 under = GroundUnder(drag(), {153, 302});  // the second tap's point is the focus
  TapAt({150, 300});
  Step(3);
  TapAt({153, 302});
  Step(30);
  // The visible size grows with the tangent of half the field of view, so half the size means half
  // the tangent, not half the angle: 20 degrees becomes about 10.08.
  const float halfTan = std::tan(glm::radians(20.0f) / 2) / 2;
  EXPECT_NEAR(fov(), glm::degrees(2 * std::atan(halfTan)), 0.01f);
  ExpectSeenAt(camera(), under, {153, 302});
}

// Reduce motion: the same zoom, no faster anywhere along it than the gentle pace.
TEST_F(DoubleTap, WithReduceMotionTheZoomGlidesNoFasterThanTheGentlePace) {
  // Declared before the scope that installs it, so the store is destroyed after the service has
  // been withdrawn.
  platform::MemoryPreferenceStore prefs;
  platform::ScopedService<platform::PlayerPrefsService> prefsScope(prefs);
  AccessibilityPrefs::SetOn(AccessibilityPrefs::reduceMotion, true);
  // On this logarithmic scale equal steps are equal zoom ratios, so the pace means the same at any
  // field of view. Halving the view covers ln 2, about 0.69.
  auto viewScale = [this] { return std::log(std::tan(glm::radians(fov()) / 2)); };
  TapAt({150, 300});
  Step(3);
  TapAt({153, 302});
  float last = viewScale(), fastest = 0;
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    // Multiplying the change in one frame by 60 gives the pace per second.
    fastest = std::max(fastest, std::abs(viewScale() - last) * 60);
    last = viewScale();
  }
  EXPECT_LE(fastest, AccessibilityPrefs::GentleGlidePace * 1.01f);
  const float halfTan = std::tan(glm::radians(20.0f) / 2) / 2;
  EXPECT_NEAR(fov(), glm::degrees(2 * std::atan(halfTan)), 0.01f) << "and still arrives";
}

TEST_F(DoubleTap, SlowOrDistantTapsOrADragInBetweenDoNotZoom) {
  TapAt({150, 300});
  Step(40);  // 0.67 s later
  TapAt({150, 300});
  Step(3);
  TapAt({400, 300});  // 250 pixels, about 40 mm away
  Step(3);
  // Quick and in the same place as the last tap, so it is the 40 pixel drag that must keep this
  // press from completing a pair.
  Frame({InputEvent::PointerDown({400, 300})});
  Frame({InputEvent::PointerMove({440, 300})});
  Frame({InputEvent::PointerUp({440, 300})});
  Step(30);
  EXPECT_EQ(fov(), 20);
}

TEST_F(DoubleTap, FullyZoomedInADoubleTapZoomsBackOut) {
  camera().fieldOfView = 5;
  TapAt({270, 480});
  TapAt({270, 480});
  Step(30);
  // Doubling the tangent of half of 5 degrees gives about 9.98, so the bound of 9 asks for a view
  // roughly twice as wide or more.
  EXPECT_GT(fov(), 9);
}

class InputGate : public Pinch {
 protected:
  // The switch is reached through static calls, so it is put back on here, while the scene of the
  // base fixture still exists.
  ~InputGate() override { EventSystemUtility::SetActiveInput(true); }
  // Returns the running total since the fixture was built, not the presses of this call alone.
  int Presses() {
    Frame({InputEvent::PointerDown({100, 100})});
    Frame({InputEvent::PointerUp({100, 100})});
    return presses_;
  }
  // Subscribes to the hub of the scene loaded at that moment. After a reload there is a new hub,
  // so the call has to come after it.
  void CountPresses() { hub().OnMouseDown += TouchScript::TouchEvent(*this, &InputGate::Pressed); }
  void Pressed() { ++presses_; }
  int presses_ = 0;
};

TEST_F(InputGate, SwitchesThePointerNotificationsOffAndOnAgain) {
  CountPresses();
  EventSystemUtility::SetActiveInput(false);
  EXPECT_EQ(Presses(), 0);
  EventSystemUtility::SetActiveInput(true);
  EXPECT_EQ(Presses(), 1);
}

TEST_F(InputGate, AfterASceneReloadActsOnTheNewScenesEventSystem) {
  EventSystemUtility::SetActiveInput(true);  // caches this scene's event system
  engine_.RequestSceneLoad(0);
  // The load is only requested above; these frames carry it out and let the new scene start.
  Step(2);
  CountPresses();
  EventSystemUtility::SetActiveInput(false);
  // A cached reference to the old scene's event system would leave the new one enabled.
  EXPECT_FALSE(platform::EventSystem::current()->enabled());
  EXPECT_EQ(Presses(), 0);
  EventSystemUtility::SetActiveInput(true);
  EXPECT_EQ(Presses(), 1);
}

TEST_F(InputGate, TheFramesPinchGoesOnWhileTheInputIsOff) {
  EventSystemUtility::SetActiveInput(false);
  Frame({InputEvent::TouchDown(1, {200, 480}), InputEvent::TouchDown(2, {300, 480})});
  Frame({InputEvent::TouchMove(2, {350, 480})});
  // Spreading from 100 to 150 pixels still zooms in, so the pinch does not depend on the
  // notifications that the switch holds back.
  EXPECT_LT(fov(), 20);
}

}  // namespace
}  // namespace input_tests
