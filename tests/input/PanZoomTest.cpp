#include <gtest/gtest.h>

#include <vector>

#include "input/EventSystemUtility.h"
#include "input/InputScene.h"

namespace input_tests {
namespace {

class Pinch : public InputScene {
 protected:
  Pinch() { Load(); }

  // Fingers down in one frame, then a frame without movement, so that the
  // press's own pinch step lies behind.
  void PutDown(const std::vector<Vector2>& fingers) {
    for (std::size_t i = 0; i < fingers.size(); ++i)
      Frame({InputEvent::TouchDown(static_cast<int>(i) + 1, fingers[i])});
    Frame();
  }
  float fov() { return camera().fieldOfView; }
};

class FingerCount : public Pinch, public ::testing::WithParamInterface<int> {};

TEST_P(FingerCount, AnythingButTwoTouchesLeavesTheZoomAlone) {
  std::vector<Vector2> fingers;
  for (int i = 0; i < GetParam(); ++i) fingers.push_back({100.0f + 100 * i, 480});
  PutDown(fingers);
  std::vector<InputEvent> spread;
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

struct PinchCase {
  const char* name;
  float startFov;
  float spread;  // change of the finger distance, pixels
  float endFov;
};

class PinchStep : public Pinch, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchStep, AHundredPixelsOfFingerDistanceAreOneDegreeWithinFifteenToThirty) {
  camera().fieldOfView = GetParam().startFov;
  Frame({InputEvent::TouchDown(1, {200, 480}), InputEvent::TouchDown(2, {400, 480})});
  camera().fieldOfView = GetParam().startFov;  // undo the press's zero step, which clamps
  const float half = GetParam().spread / 2;
  Frame({InputEvent::TouchMove(1, {200 - half, 480}), InputEvent::TouchMove(2, {400 + half, 480})});
  EXPECT_FLOAT_EQ(fov(), GetParam().endFov);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PinchStep,
    ::testing::Values(PinchCase{"SpreadZoomsIn", 20, 50, 19.5f}, PinchCase{"PinchZoomsOut", 20, -50, 20.5f},
                      PinchCase{"HeldAtTheNearEnd", 15.2f, 100, 15}, PinchCase{"HeldAtTheFarEnd", 29.8f, -100, 30},
                      PinchCase{"StillBringsAWideViewInside", 40, 0, 30},
                      PinchCase{"StillBringsANarrowViewInside", 10, 0, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pinch, APressWhileTwoFingersMoveAppliesTheFramesPinchTwice) {
  camera().fieldOfView = 25;
  PutDown({{200, 480}, {300, 480}});
  Frame({InputEvent::TouchUp(1, {200, 480})});  // finger 2 stays; the pointer is free again
  Frame();
  // Finger 1 comes back (a press through the hub) while finger 2 moves away by 50 pixels.
  Frame({InputEvent::TouchDown(1, {200, 480}), InputEvent::TouchMove(2, {350, 480})});
  EXPECT_FLOAT_EQ(fov(), 24);
}

TEST_F(Pinch, TheMouseWheelZoomsADegreeANotchWithinTheSameRangeAndAStillWheelDoesNothing) {
  Frame({InputEvent::Wheel(2)});
  EXPECT_FLOAT_EQ(fov(), 18);
  Frame({InputEvent::Wheel(-20)});
  EXPECT_FLOAT_EQ(fov(), 30);
  camera().fieldOfView = 40;
  Frame();
  EXPECT_FLOAT_EQ(fov(), 40) << "no wheel, no touches: nothing pulls the view inside";
}

class InputGate : public Pinch {
 protected:
  ~InputGate() override { EventSystemUtility::SetActiveInput(true); }
  int Presses() {
    Frame({InputEvent::PointerDown({100, 100})});
    Frame({InputEvent::PointerUp({100, 100})});
    return presses_;
  }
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
  Step(2);
  CountPresses();
  EventSystemUtility::SetActiveInput(false);
  EXPECT_FALSE(platform::EventSystem::current()->enabled());
  EXPECT_EQ(Presses(), 0);
  EventSystemUtility::SetActiveInput(true);
  EXPECT_EQ(Presses(), 1);
}

TEST_F(InputGate, TheFramesPinchGoesOnWhileTheInputIsOff) {
  EventSystemUtility::SetActiveInput(false);
  Frame({InputEvent::TouchDown(1, {200, 480}), InputEvent::TouchDown(2, {300, 480})});
  Frame({InputEvent::TouchMove(2, {350, 480})});
  EXPECT_FLOAT_EQ(fov(), 19.5f);
}

}  // namespace
}  // namespace input_tests
