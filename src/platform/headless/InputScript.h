#pragma once
// A played-back input script: pointer, touch, wheel, key and gamepad events, each at a frame
// number (the frame whose Time::frameCount() it is; the first frame is 1).
// One event per line; blank lines and text after '#' are ignored:
//
//   120 down 270 480           press the pointer (left button) at x y
//   121 move 280 470           move the pointer to x y
//   125 up 280 470             release the pointer at x y
//   200 touch-down 1 100 500   finger 1 touches down at x y
//   201 touch-move 1 120 500   finger 1 moves to x y
//   205 touch-up 1 120 500     finger 1 lifts at x y
//   210 wheel -1               the wheel turns by -1 notch (towards the user)
//   220 key back               the Back key (Escape, a phone's Back button) is pressed and released
//   230 key-down right         the Right key goes down and stays held ...
//   290 key-up right           ... until here
//   300 pad-connect            a gamepad is plugged in (pad-disconnect: pulled out)
//   310 pad-axis left-x 0.8    a gamepad axis takes a value from -1 to 1
//
// Keys: back, left, right, up, down, zoom-in, zoom-out, next, previous, activate,
// hint, menu (see platform/input/Key.h for the keys and buttons behind them).
// Axes: left-x, left-y, right-x, right-y (y up), left-trigger, right-trigger (0 to 1).
//
// Coordinates are pixels, y up, origin at the bottom-left of the view.
// Lines may come in any frame order; events of one frame keep their line order.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

// A script that cannot be played; the message names the source and the line.
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptedInputEvent {
  long long frame = 0;
  InputEvent event;
};

class InputScript {
 public:
  // The events of `text`, ordered by frame. `sourceName` starts every error
  // message ("moves.txt:3: ..."). Throws InputScriptError.
  static std::vector<ScriptedInputEvent> Parse(std::string_view text, std::string_view sourceName);
  // Reads and parses a file. Throws InputScriptError, also when it cannot be read.
  static std::vector<ScriptedInputEvent> Load(const std::string& path);
};

}  // namespace platform
