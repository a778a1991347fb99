#pragma once
// Input from SDL: the window backend hands every SDL_Event to HandleEvent as
// it polls them; the translated events take effect at the next BeginFrame
// (the input phase of the coming frame).
// Mouse coordinates (window points, y down) and touch coordinates (0..1 of the
// window, y down) both become pixels of the drawable with y up. Keys are mapped
// by where they sit (scancodes), so WASD stay WASD on every layout: Escape and
// the system Back button (AC_BACK) are Key::Back, arrows and WASD move, +/= and
// Page Up zoom in, - and Page Down out, Tab (Shift+Tab) is Next (Previous),
// Enter and Space activate, H asks for a hint. Gamepads: see SdlGamepads. The mouse
// events that SDL makes up from touches, and the touches it makes up from the
// mouse, are ignored, so one finger is never counted twice.
#include <cstdint>
#include <map>

#include "platform/input/InputState.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/core/math/Math.h"

union SDL_Event;

namespace platform {

class SdlInput : public InputState {
 public:
  // The window's size in points and its drawable's size in pixels; they differ
  // on high-density screens. Call at start and whenever the window is resized.
  void SetViewSize(Vector2 windowPoints, Vector2 drawablePixels);

  // Translates one event; events of other kinds are ignored. Main thread.
  void HandleEvent(const SDL_Event& event);

 private:
  Vector2 FromWindowPoint(float x, float y) const;
  Vector2 FromTouchPoint(float x, float y) const;
  int FingerFor(std::int64_t sdlFinger, bool touchingDown);
  void HandleKey(const SDL_Event& event);

  SdlGamepads gamepads_;

  Vector2 window_{540, 960};
  Vector2 drawable_{540, 960};
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> our finger id while down
};

}  // namespace platform
