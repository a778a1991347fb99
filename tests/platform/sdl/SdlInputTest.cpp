/*
 * Feeds hand-made SDL events to the input translator and reads back touches, mouse, keys and
 * gamepad in the engine's terms. Each test hands over events first and then begins a frame, after
 * which the state is read, just as in the running engine. Positions change from SDL's y-down
 * window or normalised coordinates to drawable pixels with y up. No window is opened, and the
 * clock is reset around each test because it is global.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>

#include "platform/core/Time.h"
#include "platform/sdl/SdlInput.h"

using platform::Touch;
using platform::TouchPhase;
using platform::Vector2;

namespace {

// A window of 270 x 480 points on a drawable of 540 x 960 pixels.
class SdlTranslation : public ::testing::Test {
 protected:
  SdlTranslation() {
    platform::Time::Reset();
    // Two pixels per point, so a mouse position that was left unscaled shows up in the results.
    input_.SetViewSize({270, 480}, {540, 960});
  }
  ~SdlTranslation() override { platform::Time::Reset(); }
  // One frame of the input, as the engine's input phase runs it.
  void NextFrame(platform::InputService& input) {
    // The clock advances before the input, so the input's frame begins at the new time.
    platform::Time::BeginFrame(1.0f / 60);
    input.BeginFrame();
  }
  // Finger positions are fractions of the window from the top left corner. The default device is
  // an ordinary one, not either of SDL's two ids for synthesised events.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  }
  // Mouse positions are in window points, unlike the finger's fractions.
  static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  platform::SdlInput input_;
};

TEST_F(SdlTranslation, ATouchBecomesDrawablePixelsWithYUp) {
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  // It lies at the same spot as the finger, so if it were not dropped, one tap would count twice.
  input_.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 67, 120, SDL_TOUCH_MOUSEID));  // made up from the finger
  NextFrame(input_);
  ASSERT_EQ(input_.touchCount(), 1);
  const Touch touch = input_.GetTouch(0);
  // x is 0.25 * 540 = 135; y is 960 - 0.25 * 960 = 720.
  EXPECT_EQ(touch.position, Vector2(135, 720));
  EXPECT_EQ(touch.phase, TouchPhase::Began);
  // The first finger also acts as the left mouse button.
  EXPECT_TRUE(input_.GetMouseButtonDown(0));
  EXPECT_EQ(input_.pointerId(), touch.fingerId);

  input_.HandleEvent(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f));
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 9002, 0.5f, 0.5f));
  NextFrame(input_);
  ASSERT_EQ(input_.touchCount(), 2);
  EXPECT_EQ(input_.GetTouch(0).deltaPosition, Vector2(135, 0));
  EXPECT_NE(input_.GetTouch(1).fingerId, touch.fingerId);
  // The mouse position stays with the first finger, now at 0.5 * 540 = 270, although a second one
  // has come down.
  EXPECT_EQ(input_.mousePosition(), platform::Vector3(270, 720, 0));

  input_.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // made up from the mouse
  NextFrame(input_);
  EXPECT_TRUE(input_.GetMouseButtonUp(0));
  // A lifted finger remains for one more frame in its ended phase. A third touch here would be the
  // synthesised one getting through.
  EXPECT_EQ(input_.touchCount(), 2);  // the lifted finger and the second one
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlTranslation, AMouseIsScaledToTheDrawableAndItsWheelCounts) {
  input_.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  NextFrame(input_);
  // (10, 20) in points is (20, 40) in pixels, and 960 - 40 = 920 with y up.
  EXPECT_EQ(input_.mousePosition(), platform::Vector3(20, 920, 0));
  EXPECT_TRUE(input_.GetMouseButtonDown(0));
  ASSERT_EQ(input_.touchCount(), 1);
  // The held mouse also appears as a touch with id 0, yet its pointer id is -1, whereas a finger's
  // pointer id equals its touch id.
  EXPECT_EQ(input_.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input_.pointerId(), -1);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 20;
  motion.motion.y = 20;
  input_.HandleEvent(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  // With a flipped direction SDL reports the wheel's values reversed, so 1 has to arrive as -1.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  input_.HandleEvent(wheel);
  NextFrame(input_);
  // Ten points to the right are 20 pixels, and this delta is scaled like the position.
  EXPECT_EQ(input_.mouseDelta(), Vector2(20, 0));
  EXPECT_EQ(input_.GetTouch(0).deltaPosition, Vector2(20, 0));
  EXPECT_EQ(input_.mouseScrollDelta(), Vector2(0, -1));

  input_.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 20, 20));
  NextFrame(input_);
  EXPECT_TRUE(input_.GetMouseButtonUp(0));
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
}

// Fills in the scancode and leaves the keycode zero, so a mapping that went by the printed letter
// would find nothing.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

TEST_F(SdlTranslation, KeysMapByWhereTheySitAndRepeatsAndOtherKeysCountForNothing) {
  using platform::Key;
  struct Case {
    SDL_Scancode scancode;
    Uint16 mod;
    // Empty for a scancode that maps to nothing. An empty optional equals no key, so the loop
    // below then expects each one to be up.
    std::optional<Key> key;
  };
  for (const Case& c : {Case{SDL_SCANCODE_ESCAPE, 0, Key::Back}, Case{SDL_SCANCODE_AC_BACK, 0, Key::Back},
                        Case{SDL_SCANCODE_A, 0, Key::Left}, Case{SDL_SCANCODE_RIGHT, 0, Key::Right},
                        Case{SDL_SCANCODE_W, 0, Key::Up}, Case{SDL_SCANCODE_DOWN, 0, Key::Down},
                        Case{SDL_SCANCODE_EQUALS, KMOD_LSHIFT, Key::ZoomIn}, Case{SDL_SCANCODE_PAGEDOWN, 0, Key::ZoomOut},
                        Case{SDL_SCANCODE_TAB, 0, Key::Next}, Case{SDL_SCANCODE_TAB, KMOD_RSHIFT, Key::Previous},
                        Case{SDL_SCANCODE_SPACE, 0, Key::Activate}, Case{SDL_SCANCODE_KP_ENTER, 0, Key::Activate},
                        Case{SDL_SCANCODE_H, 0, Key::Hint}, Case{SDL_SCANCODE_F5, 0, std::nullopt}}) {
    input_.HandleEvent(KeyEvent(SDL_KEYDOWN, c.scancode, c.mod));
    NextFrame(input_);
    // Goes through all keys, so a scancode that also pressed a second one would fail.
    for (int k = 0; k < platform::kKeyCount; ++k)
      EXPECT_EQ(input_.GetKeyDown(Key(k)), c.key == Key(k)) << "scancode " << c.scancode << ", key " << k;
    // Released before the next case, which may map to the same key, as Escape and AC_BACK do, and
    // needs a fresh press.
    input_.HandleEvent(KeyEvent(SDL_KEYUP, c.scancode, c.mod));
    NextFrame(input_);
  }
  // Back is up at this point, so only the repeat flag can keep this from counting as a press.
  input_.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 0, 1));
  NextFrame(input_);
  EXPECT_FALSE(input_.GetKeyDown(Key::Back)) << "a repeat is not a press";
}

TEST_F(SdlTranslation, AKeyIsHeldUntilItsReleaseAndTabLetsGoWhateverShiftDidMeanwhile) {
  using platform::Key;
  input_.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
  input_.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_TAB));
  NextFrame(input_);
  // The second frame separates the two queries: the press is reported for its first frame only,
  // the hold goes on.
  NextFrame(input_);
  EXPECT_TRUE(input_.GetKey(Key::Right));
  EXPECT_FALSE(input_.GetKeyDown(Key::Right));
  input_.HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_D));
  // Tab went down without shift as Next but comes up with shift, which would map to Previous. The
  // release must still free Next, or it would stay held.
  input_.HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_TAB, KMOD_LSHIFT));
  NextFrame(input_);
  EXPECT_FALSE(input_.GetKey(Key::Right));
  EXPECT_FALSE(input_.GetKey(Key::Next));
}

TEST_F(SdlTranslation, GamepadButtonsAreKeysAndItsSticksPointUp) {
  using platform::GamepadAxis;
  using platform::Key;
  auto button = [](Uint32 type, Uint8 which) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = which;
    return event;
  };
  auto axis = [](Uint8 which, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = which;
    event.caxis.value = value;
    return event;
  };
  input_.HandleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  input_.HandleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
  // SDL's stick axes are positive downwards, so the sign is turned and the full throw scaled to 1.
  // The trigger keeps its sign.
  input_.HandleEvent(axis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed away from the player
  input_.HandleEvent(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  NextFrame(input_);
  EXPECT_TRUE(input_.GetKeyDown(Key::Activate));
  EXPECT_TRUE(input_.GetKeyDown(Key::Menu));
  EXPECT_FLOAT_EQ(input_.gamepad().axis(GamepadAxis::LeftY), 1);
  EXPECT_FLOAT_EQ(input_.gamepad().axis(GamepadAxis::RightTrigger), 1);
  // Only one of the two buttons is released, so the other must still be held.
  input_.HandleEvent(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  NextFrame(input_);
  EXPECT_FALSE(input_.GetKey(Key::Activate));
  EXPECT_TRUE(input_.GetKey(Key::Menu));
}

}  // namespace
