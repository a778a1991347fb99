/*
 * Plays the shipped town without a pointer: key and gamepad events are queued on the input
 * service, frames are stepped, and the result is read from the camera, the cursor and the focus
 * ring. The cursor of ControllerPlay stands on a vehicle or on a button, and the ring shows where
 * it is. Queued input takes effect only when a frame is stepped, which is why the helpers queue
 * first and step afterwards. Tests that need a known order of vehicles place three by hand before
 * they move the cursor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <glm/trigonometric.hpp>

#include "ShippedTown.h"
#include "hud/FocusRing.h"
#include "level/ControllerPlay.h"
#include "level/FocusTargets.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using level_test::ShippedTown;
using platform::GamepadAxis;
using platform::InputEvent;
using platform::Key;
using platform::Vector2;
using platform::Vector3;

// The centre of a view 540 px wide and 960 px high; vehicles are placed and distances measured
// from here.
const Vector2 kMiddle{270, 480};

// The shipped town played with keys and a pad only, through the input service.
class ControllerPlayTest : public ShippedTown {
 protected:
  // Dereferences the search result unchecked, so the scene must contain a ControllerPlay.
  ControllerPlay& play() { return *scene().FindObjectOfType<ControllerPlay>(); }
  FocusRing& ring() { return *play().ring; }
  // Press and release arrive in the same frame, so this serves keys that act once; use Hold for
  // those that act over time.
  void Press(Key key) {
    input_.Queue(InputEvent::KeyDown(key));
    input_.Queue(InputEvent::KeyUp(key));
    Step();
  }
  // The release is queued only after the given frames and needs one more to be taken in, so a call
  // steps frames + 1 times.
  void Hold(Key key, int frames) {
    input_.Queue(InputEvent::KeyDown(key));
    Step(frames);
    input_.Queue(InputEvent::KeyUp(key));
    Step();
  }
  // Three vehicles in view at known places, every other one far out of town.
  void StandThree() {
    const auto wanted = WantedVehicles();
    // Has to come first: it sends the other vehicles away, and the two placed below would go with
    // them. The offsets fix the visiting order: the first is about 22 px from the middle, and from
    // there the second is about 184 px away and the third about 214 px.
    StandAlone(*wanted[0], kMiddle + Vector2(20, 10));
    wanted[1]->transform().SetPosition(GroundUnder(kMiddle + Vector2(-150, -60)));
    wanted[2]->transform().SetPosition(GroundUnder(kMiddle + Vector2(60, -200)));
    Step();
  }
  // Gives an empty text when the cursor is on a vehicle or nowhere, so a comparison with a name
  // fails cleanly without a null access.
  std::string CursorButtonName() {
    platform::Button* button = play().cursorButton();
    return button ? button->gameObject().name() : "";
  }
  // The width of ground in view grows with the tangent of half the angle, not with the angle
  // itself, so the ratio of two of these values is the true zoom factor.
  float ViewScale() { return std::tan(glm::radians(camera().fieldOfView) / 2); }
};

TEST_F(ControllerPlayTest, ArrowKeysAndTheLeftStickPanAtAPaceMeasuredInScreens) {
  // 0.6 of the shorter side (540 px) a second, for a quarter of a second.
  constexpr float kExpected = 0.6f * 540 * 0.25f;
  struct Case {
    const char* what;
    Key key;
    Vector2 stick;
    Vector2 groundMoves;  // where the ground under the middle goes on screen
  };
  for (const Case& c : {Case{"right", Key::Right, {1, 0}, {-1, 0}}, Case{"left", Key::Left, {-1, 0}, {1, 0}},
                        Case{"up", Key::Up, {0, 1}, {0, -1}}, Case{"down", Key::Down, {0, -1}, {0, 1}}}) {
    for (const bool stick : {false, true}) {
      // Taken anew for each case, because the cases before it have left the camera elsewhere.
      const Vector3 ground = GroundUnder(kMiddle);
      if (stick) {
        input_.Queue(InputEvent::GamepadConnected());
        input_.Queue(InputEvent::GamepadAxisMoved(GamepadAxis::LeftX, c.stick.x));
        input_.Queue(InputEvent::GamepadAxisMoved(GamepadAxis::LeftY, c.stick.y));
        Step(15);
        input_.Queue(InputEvent::GamepadDisconnected());  // pulling the pad out lets the stick go
        Step();
      } else {
        Hold(c.key, 15);
      }
      const Vector2 moved = ScreenPointOf(ground) - kMiddle;
      // The expected shift is 0.6 * 540 * 0.25 = 81 px, so after holding right the ground point
      // stands near x = 270 - 81 = 189. The 15 frames of input make up the quarter second at 60
      // frames a second.
      EXPECT_NEAR(moved.x, c.groundMoves.x * kExpected, 3) << c.what << (stick ? " stick" : " key");
      EXPECT_NEAR(moved.y, c.groundMoves.y * kExpected, 3) << c.what << (stick ? " stick" : " key");
      Step(10);
      EXPECT_NEAR(glm::distance(ScreenPointOf(ground) - kMiddle, moved), 0, 0.5f) << c.what << ": stops when let go";
    }
  }
}

TEST_F(ControllerPlayTest, ZoomKeysAndTriggersScaleTheViewAboutTheMiddle) {
  // Goes to the widest view first, which gives a known start and leaves room to zoom in.
  Hold(Key::ZoomOut, 120);
  const float out = ViewScale();
  const Vector3 ground = GroundUnder(kMiddle);
  Hold(Key::ZoomIn, 30);
  // The view narrows by a factor of 1.8 a second, so 31 frames leave 1.8^(-31/60), about 0.74 of
  // the widest view.
  EXPECT_NEAR(ViewScale() / out, std::pow(1.8f, -31.0f / 60), 0.01f);  // held 30 frames, applied in 31
  // The ground point under the middle must stay there within a pixel, so the zoom does not drift
  // sideways.
  EXPECT_NEAR(glm::distance(ScreenPointOf(ground), kMiddle), 0, 1);
  input_.Queue(InputEvent::GamepadConnected());
  input_.Queue(InputEvent::GamepadAxisMoved(GamepadAxis::LeftTrigger, 1));
  Step(120);
  EXPECT_NEAR(ViewScale(), out, 1e-4f) << "the left trigger zooms out, down to the widest view";
}

TEST_F(ControllerPlayTest, TabVisitsTheVehiclesInViewNearestFirstThenTheButtonsAndShiftTabGoesBack) {
  StandThree();
  const auto wanted = WantedVehicles();
  EXPECT_FALSE(ring().shown()) << "no ring before a key is used";
  Press(Key::Next);
  EXPECT_EQ(play().cursorVehicle(), wanted[0]) << "nearest to the middle first";
  EXPECT_TRUE(ring().shown());
  Press(Key::Next);
  EXPECT_EQ(play().cursorVehicle(), wanted[1]) << "then nearest to the last cursor";
  Press(Key::Next);
  EXPECT_EQ(play().cursorVehicle(), wanted[2]);
  Press(Key::Next);
  EXPECT_EQ(CursorButtonName(), "SettingsButton") << "after the vehicles, the HUD's buttons, top row first";
  std::vector<std::string> buttons;
  // Collects names until the cursor is back on a vehicle. The limit of 8 ends the loop if it never
  // returns, and the list comparison then fails instead of the test hanging.
  for (int step = 0; step < 8 && !play().cursorVehicle(); ++step) {
    buttons.push_back(CursorButtonName());
    Press(Key::Next);
  }
  EXPECT_EQ(buttons, (std::vector<std::string>{"SettingsButton", "HintButton", "LevelListButton"}));
  EXPECT_EQ(play().cursorVehicle(), wanted[0]) << "and round again";
  Press(Key::Previous);
  EXPECT_EQ(CursorButtonName(), buttons.back());
  // The cursor is already on the last button, so one press fewer than there are buttons leads to
  // the first.
  for (std::size_t back = 1; back < buttons.size(); ++back) Press(Key::Previous);
  EXPECT_EQ(CursorButtonName(), "SettingsButton");
  Press(Key::Previous);
  EXPECT_EQ(play().cursorVehicle(), wanted[2]);
  Press(Key::Previous);
  EXPECT_EQ(play().cursorVehicle(), wanted[1]);

  input_.Queue(InputEvent::PointerDown({100, 100}));
  Step();
  EXPECT_FALSE(ring().shown()) << "a pointer press hides the ring";
}

TEST_F(ControllerPlayTest, EnterTapsTheVehicleUnderTheCursorThroughTheTapPath) {
  StandThree();
  // Kept by reference, since the count is looked up by this vehicle's type even after it has been
  // found.
  Item& first = *WantedVehicles()[0];
  const int before = Found(first._type);
  Press(Key::Next);
  Press(Key::Activate);
  EXPECT_EQ(Found(first._type), before + 1);
  Press(Key::Activate);
  EXPECT_EQ(Found(first._type), before + 1) << "a found vehicle leaves the cursor; Enter then taps nothing";
}

TEST_F(ControllerPlayTest, TheRightStickMovesACursorThatSnapsToTheNearestVehicle) {
  StandThree();
  const auto wanted = WantedVehicles();
  input_.Queue(InputEvent::GamepadConnected());
  // The stick points left and slightly down, close to the direction of the second vehicle, which
  // stands at (-150, -60) from the middle.
  input_.Queue(InputEvent::GamepadAxisMoved(GamepadAxis::RightX, -0.7f));
  input_.Queue(InputEvent::GamepadAxisMoved(GamepadAxis::RightY, -0.3f));
  Step(20);
  EXPECT_EQ(play().cursorVehicle(), wanted[1]);
  input_.Queue(InputEvent::GamepadAxisMoved(GamepadAxis::RightX, 0.1f));  // inside the dead zone: at rest
  input_.Queue(InputEvent::GamepadAxisMoved(GamepadAxis::RightY, 0));
  Step(5);
  EXPECT_EQ(play().cursorVehicle(), wanted[1]) << "at rest the cursor stays on its vehicle";
  const int before = Found(wanted[1]->_type);
  Press(Key::Activate);  // the A button
  EXPECT_EQ(Found(wanted[1]->_type), before + 1);
}

TEST_F(ControllerPlayTest, WithThePanelOpenTheCursorReachesEachOfItsButtonsAndEnterPressesIt) {
  Press(Key::Menu);  // Start on a pad
  ASSERT_TRUE(FocusTargets::PanelOpen());
  EXPECT_EQ(CursorButtonName(), "SoundButton") << "the panel's first button, not the gear drawn over it";
  std::set<std::string> reached;
  // Eight steps for six buttons, so the cursor also wraps round; Next and Down take turns, so both
  // must move through the panel.
  for (int step = 0; step < 8; ++step) {
    reached.insert(CursorButtonName());
    ASSERT_TRUE(play().cursorButton());
    const platform::Rect button = FocusTargets::ButtonRect(*play().cursorButton());
    const auto* drawn = ring().GetComponent<platform::RectTransform>();
    EXPECT_TRUE(ring().shown());
    // Two opposite corners inside an upright rectangle mean that the whole button lies inside the
    // ring.
    EXPECT_TRUE(drawn->ScreenRect().Contains(button.min()) && drawn->ScreenRect().Contains(button.max()))
        << "the ring frames " << CursorButtonName();
    Press(step % 2 ? Key::Down : Key::Next);
  }
  EXPECT_EQ(reached, (std::set<std::string>{"SettingsButton", "SoundButton", "MusicButton", "VibrationButton",
                                            "AccessibilityButton", "LanguageButton"}))
      << "every button a pointer could press, and not the close area under the card";

  while (CursorButtonName() != "SoundButton") Press(Key::Up);
  const int sound = platform::PlayerPrefs::GetInt("SFX");
  Press(Key::Activate);
  // The setting is 0 or 1, so a toggle always gives 1 - sound, whichever value the test started
  // from.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("SFX"), 1 - sound);
  Press(Key::Back);
  EXPECT_FALSE(FocusTargets::PanelOpen());
  EXPECT_FALSE(play().cursorButton()) << "the panel's buttons left with it";

  // Opened from the gear with Enter, the panel takes the cursor from the gear.
  for (const auto& item : game().vehicle_List)
    if (item) item->transform().SetPosition(Vector3(5000, 0, 5000));  // no vehicle before the gear
  Press(Key::Next);
  ASSERT_EQ(CursorButtonName(), "SettingsButton");
  Press(Key::Activate);
  // Press has already stepped the frame that opens the panel; one more passes before the cursor is
  // read.
  Step();
  EXPECT_EQ(CursorButtonName(), "SoundButton");
}

}  // namespace
