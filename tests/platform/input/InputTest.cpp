/*
 * Checks input from script text to the state game code reads. Parse turns lines into events
 * ordered by frame, and HeadlessInput applies those, or events queued by hand, when its BeginFrame
 * runs. The tests then read mouse, touch and key state from the service itself or through the
 * static Input facade, which needs the service installed by a ScopedService. Down, up, delta and
 * wheel values describe a single frame, so the number of NextFrame calls between checks matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/core/ServiceLocator.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/InputScript.h"

using platform::InputEvent;
using platform::InputScript;
using platform::InputScriptError;
using platform::Touch;
using platform::TouchPhase;
using platform::Vector2;

namespace {

// ---------------------------------------------------------------- the script

TEST(InputScriptFormat, ReadsEveryKindOfLineInFrameOrder) {
  // The text mixes in a comment line, an empty line, a trailing comment and leading spaces, none
  // of which may yield an event: nine lines of text give seven events.
  const auto events = InputScript::Parse(
      "# a tap, a drag and a pinch\n"
      "120 down 270 480\n"
      "\n"
      "121 move 280.5 470   # trailing comment\n"
      "125 up 280 470\n"
      "  200 touch-down 1 100 500\n"
      "201 touch-move 1 90 510\n"
      "205 touch-up 1 90 510\n"
      "110 wheel -1\n",
      "moves.txt");
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].frame, 110);  // ordered by frame, not by line
  EXPECT_EQ(events[0].event.kind, InputEvent::Kind::Wheel);
  EXPECT_FLOAT_EQ(events[0].event.wheel, -1);
  EXPECT_EQ(events[1].frame, 120);
  EXPECT_EQ(events[1].event.kind, InputEvent::Kind::PointerDown);
  EXPECT_EQ(events[1].event.position, Vector2(270, 480));
  EXPECT_EQ(events[2].event.kind, InputEvent::Kind::PointerMove);
  EXPECT_EQ(events[2].event.position, Vector2(280.5f, 470));
  EXPECT_EQ(events[3].event.kind, InputEvent::Kind::PointerUp);
  EXPECT_EQ(events[4].event.kind, InputEvent::Kind::TouchDown);
  EXPECT_EQ(events[4].event.id, 1);
  EXPECT_EQ(events[4].event.position, Vector2(100, 500));
  EXPECT_EQ(events[5].event.kind, InputEvent::Kind::TouchMove);
  EXPECT_EQ(events[6].event.kind, InputEvent::Kind::TouchUp);
  EXPECT_EQ(events[6].frame, 205);
}

TEST(InputScriptFormat, KeepsTheLineOrderWithinAFrame) {
  // Sorting by frame has to be stable. The lines with frames 5, 3, 5 become 3, 5, 5, and the up of
  // frame 5 stays ahead of the down of frame 5; swapped, a release and a new press would turn into
  // a press that ends at once.
  const auto events = InputScript::Parse("5 up 1 1\n3 down 1 1\n5 down 2 2\n", "s");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].event.kind, InputEvent::Kind::PointerUp);
  EXPECT_EQ(events[2].event.kind, InputEvent::Kind::PointerDown);
}

// One faulty script with the error it must give.
struct BadLine {
  const char* text;
  const char* message;  // the whole message
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

// The full text is compared, so rewording a parser message means changing the table below too.
// FAIL records the failure and leaves the test when Parse returns without throwing.
TEST_P(InputScriptErrors, NameTheSourceAndTheLine) {
  try {
    InputScript::Parse(GetParam().text, "moves.txt");
    FAIL() << "no error for: " << GetParam().text;
  } catch (const InputScriptError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrors,
    ::testing::Values(
        BadLine{"1 down 1 1\n# fine\n3 jump 1 1\n",
                "moves.txt:3: unknown event 'jump' (down, move, up, touch-down, touch-move, touch-up, wheel, key)"},
        BadLine{"4 key enter", "moves.txt:1: unknown key 'enter' (back, hint)"},
        BadLine{"4 key", "moves.txt:1: missing key name"},
        BadLine{"down 1 1", "moves.txt:1: expected a frame number as a whole number of 0 or more, found 'down'"},
        BadLine{"-4 down 1 1", "moves.txt:1: expected a frame number as a whole number of 0 or more, found '-4'"},
        BadLine{"\n2 move 10", "moves.txt:2: missing y"},
        BadLine{"2 move 10 abc", "moves.txt:1: expected y as a number from -1000000 to 1000000, found 'abc'"},
        BadLine{"2 touch-down 1.5 3 4",
                "moves.txt:1: expected finger id as a whole number from 0 to 2147483647, found '1.5'"},
        BadLine{"1 down 0 0\n2 touch-down 4294967297 3 4",
                "moves.txt:2: expected finger id as a whole number from 0 to 2147483647, found '4294967297'"},
        BadLine{"2 move 3e38 0", "moves.txt:1: expected x as a number from -1000000 to 1000000, found '3e38'"},
        BadLine{"2 touch-move 0 0 -1000001",
                "moves.txt:1: expected y as a number from -1000000 to 1000000, found '-1000001'"},
        BadLine{"2 wheel 1e30", "moves.txt:1: expected wheel notches as a number from -1000 to 1000, found '1e30'"},
        BadLine{"2 wheel", "moves.txt:1: missing wheel notches"},
        BadLine{"2 up 1 2 3", "moves.txt:1: unexpected '3' after the event"},
        BadLine{"7", "moves.txt:1: missing event"}));

TEST(InputScriptFormat, AFifoOrADeviceIsRefusedWithoutReadingIt) {
  try {
    // /dev/zero never reaches an end of file, so the kind of file has to be checked before
    // reading; otherwise this test would not finish.
    InputScript::Load("/dev/zero");
    FAIL() << "expected an input script error";
  } catch (const InputScriptError& error) {
    EXPECT_STREQ(error.what(), "/dev/zero: not a regular file (a FIFO or a device?), not an input script");
  }
}

TEST(InputScriptFormat, AnUnreadableFileIsOneClearError) {
  EXPECT_THROW(
      {
        try {
          InputScript::Load("/nonexistent/moves.txt");
        } catch (const InputScriptError& error) {
          EXPECT_STREQ(error.what(), "/nonexistent/moves.txt: cannot read the input script");
          // Thrown on so that EXPECT_THROW sees it as well: the inner catch checks the text, the
          // outer macro that an error came at all.
          throw;
        }
      },
      InputScriptError);
}

// ---------------------------------------------------------------- the state

// Drives the input's frames by hand, as the engine's input phase would.
class InputFrames : public ::testing::Test {
 protected:
  // The clock is static state shared by all tests. Resetting it before makes the first NextFrame
  // frame 1, as the script's numbers expect, and resetting it after leaves nothing for the next
  // test.
  InputFrames() { platform::Time::Reset(); }
  ~InputFrames() override { platform::Time::Reset(); }
  // Advances the clock before the input, so the input begins its frame with the new time already
  // set. Events queued earlier show up in the state only after this call.
  void NextFrame(platform::InputService& input) {
    platform::Time::BeginFrame(1.0f / 60);
    input.BeginFrame();
  }
};

TEST_F(InputFrames, AHeadlessScriptPlaysEachEventInItsFrame) {
  platform::HeadlessInput input(InputScript::Parse("2 down 100 200\n3 move 110 190\n4 up 110 190\n", "s"));
  platform::ScopedService<platform::InputService> scope(input);
  NextFrame(input);  // frame 1
  EXPECT_FALSE(platform::Input::GetMouseButton(0));
  NextFrame(input);  // frame 2
  EXPECT_TRUE(platform::Input::GetMouseButtonDown(0));
  EXPECT_EQ(platform::Input::mousePosition(), platform::Vector3(100, 200, 0));
  // Frame 3: the press itself is over but the button is still held, and the delta is the way from
  // the last position, (110 - 100, 190 - 200) = (10, -10).
  NextFrame(input);
  EXPECT_FALSE(platform::Input::GetMouseButtonDown(0));
  EXPECT_TRUE(platform::Input::GetMouseButton(0));
  EXPECT_EQ(platform::Input::mouseDelta(), Vector2(10, -10));
  NextFrame(input);
  EXPECT_TRUE(platform::Input::GetMouseButtonUp(0));
  EXPECT_FALSE(platform::Input::GetMouseButton(0));
  // The last event belonged to frame 4, the frame just played.
  EXPECT_TRUE(input.scriptFinished());
}

TEST_F(InputFrames, TheMouseIsTouchZeroWhileItsLeftButtonIsHeld) {
  platform::HeadlessInput input;
  // No button is down yet, so this moves the pointer without creating a touch.
  input.Queue(InputEvent::PointerMove({50, 50}));
  NextFrame(input);
  EXPECT_EQ(input.touchCount(), 0) << "hovering is no touch";

  input.Queue(InputEvent::PointerDown({60, 60}));
  NextFrame(input);
  ASSERT_EQ(input.touchCount(), 1);
  // The touch made from the mouse has finger id 0.
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

  input.Queue(InputEvent::PointerMove({70, 65}));
  NextFrame(input);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, 5));
  // A frame without events: the held touch remains, but its phase and delta must not keep the
  // values of the frame before.
  NextFrame(input);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

  input.Queue(InputEvent::PointerUp({70, 65}));
  NextFrame(input);
  ASSERT_EQ(input.touchCount(), 1) << "a lifted touch is seen in the frame it ends";
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  NextFrame(input);
  EXPECT_EQ(input.touchCount(), 0);
  // The index is checked against the current count, so callers must ask touchCount first.
  EXPECT_THROW(input.GetTouch(0), std::out_of_range);

  input.Queue(InputEvent::PointerDown({1, 1}, 1));  // the right button is no touch
  NextFrame(input);
  EXPECT_TRUE(input.GetMouseButton(1));
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFrames, TheFirstFingerDrivesThePointerAndEveryFingerHasItsDelta) {
  platform::HeadlessInput input;
  // Both fingers land in the same frame, and the one that came first takes the pointer. Its id, 1,
  // becomes the pointer id.
  input.Queue(InputEvent::TouchDown(1, {100, 100}));
  input.Queue(InputEvent::TouchDown(2, {300, 300}));
  NextFrame(input);
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.pointerId(), 1);

  input.Queue(InputEvent::TouchMove(1, {90, 90}));
  input.Queue(InputEvent::TouchMove(2, {320, 330}));
  NextFrame(input);
  // GetTouch takes an index, not a finger id: index 0 is finger 1 here and index 1 is finger 2.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(-10, -10));
  EXPECT_EQ(input.GetTouch(1).deltaPosition, Vector2(20, 30));
  EXPECT_EQ(input.mousePosition(), platform::Vector3(90, 90, 0)) << "the second finger does not move the pointer";

  // Lifting the finger that does not own the pointer must not release the left button.
  input.Queue(InputEvent::TouchUp(2, {320, 330}));
  NextFrame(input);
  EXPECT_TRUE(input.GetMouseButton(0)) << "the pointer stays down with its finger";
  input.Queue(InputEvent::TouchUp(1, {90, 90}));
  // A wheel event and a lifted finger in one frame are both reported; the notches arrive as the y
  // part of the scroll delta.
  input.Queue(InputEvent::Wheel(2));
  NextFrame(input);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 2));
  NextFrame(input);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 0)) << "the wheel counts per frame";
}

// Also shows that the parser accepts a comment behind a key name. The key is down for frame 2
// alone, with no release event in the script.
TEST_F(InputFrames, AScriptedBackKeyCountsInItsFrameOnly) {
  platform::HeadlessInput input(InputScript::Parse("2 key back   # leave the panel\n", "s"));
  platform::ScopedService<platform::InputService> scope(input);
  NextFrame(input);
  EXPECT_FALSE(platform::Input::GetKeyDown(platform::Key::Back));
  NextFrame(input);
  EXPECT_TRUE(platform::Input::GetKeyDown(platform::Key::Back));
  NextFrame(input);
  EXPECT_FALSE(platform::Input::GetKeyDown(platform::Key::Back));
}

TEST(InputFacade, WithoutAServiceThereIsNoPointer) {
  // Holds only if the earlier tests' scopes have removed their services; the facade then answers
  // with zero and false instead of failing.
  ASSERT_EQ(platform::ServiceLocator<platform::InputService>::TryGet(), nullptr);
  EXPECT_EQ(platform::Input::touchCount(), 0);
  EXPECT_FALSE(platform::Input::GetMouseButton(0));
  EXPECT_EQ(platform::Input::mousePosition(), platform::Vector3(0));
  EXPECT_FALSE(platform::Input::GetKeyDown(platform::Key::Back));
}

}  // namespace
