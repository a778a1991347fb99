/*
 * Translates SDL mouse, wheel, key and touch events into queued InputEvents. Positions pass
 * through one of two converters, which both yield drawable pixels with y up and depend on the
 * sizes last given to SetViewSize. Touches also pass through fingers_, which swaps SDL's finger
 * ids for small numbers that hold from touch-down to touch-up.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <iterator>

namespace platform {

void SdlInput::SetViewSize(Vector2 windowPoints, Vector2 drawablePixels) {
  window_ = windowPoints;
  drawable_ = drawablePixels;
}

Vector2 SdlInput::FromWindowPoint(float x, float y) const {
  // With a 540x960 window on a 1080x1920 drawable the scale is 2, so point (100, 200) becomes
  // (200, 1520). A window size of zero falls back to scale 1 to avoid dividing by it.
  const Vector2 perPoint = window_.x > 0 && window_.y > 0 ? drawable_ / window_ : Vector2(1);
  return {x * perPoint.x, drawable_.y - y * perPoint.y};
}

Vector2 SdlInput::FromTouchPoint(float x, float y) const { return {x * drawable_.x, (1 - y) * drawable_.y}; }

int SdlInput::FingerFor(std::int64_t sdlFinger, bool touchingDown) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  // A move or lift whose touch-down was not seen gets no number, and the caller drops it.
  if (!touchingDown) return -1;
  int id = 1;  // 0 is the mouse's
  // Finds the lowest free number. The map is ordered by SDL's id, not ours, so each clash restarts
  // the scan: with 2 and 1 held in that order, id goes 1, 2, 3.
  for (auto it = fingers_.begin(); it != fingers_.end();)
    it = it->second == id ? (++id, fingers_.begin()) : std::next(it);
  fingers_[sdlFinger] = id;
  return id;
}

namespace {
int ButtonIndex(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

void SdlInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      Queue(InputEvent::PointerMove(FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonIndex(event.button.button);
      if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) return;
      const Vector2 at = FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      Queue(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(at, button) : InputEvent::PointerUp(at, button));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      const float notches = static_cast<float>(event.wheel.y);
      // A flipped wheel reports its notches reversed, so 1 is queued as -1.
      Queue(InputEvent::Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches));
      return;
    }
    case SDL_KEYDOWN:
      // Holding Escape goes back once, not once per repeat.
      if (event.key.repeat) return;
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
        Queue(InputEvent::KeyDown(Key::Back));
      else if (event.key.keysym.scancode == SDL_SCANCODE_H)
        Queue(InputEvent::KeyDown(Key::Hint));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const int finger = FingerFor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (finger < 0) return;
      const Vector2 at = FromTouchPoint(event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERDOWN) Queue(InputEvent::TouchDown(finger, at));
      else if (event.type == SDL_FINGERMOTION) Queue(InputEvent::TouchMove(finger, at));
      else {
        Queue(InputEvent::TouchUp(finger, at));
        // Erased only after the lift is queued; the number is then free for the next touch.
        fingers_.erase(event.tfinger.fingerId);
      }
      return;
    }
    default: return;
  }
}

}  // namespace platform
