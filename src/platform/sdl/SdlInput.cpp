#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <iterator>
#include <optional>

namespace platform {

void SdlInput::SetViewSize(Vector2 windowPoints, Vector2 drawablePixels) {
  window_ = windowPoints;
  drawable_ = drawablePixels;
}

Vector2 SdlInput::FromWindowPoint(float x, float y) const {
  const Vector2 perPoint = window_.x > 0 && window_.y > 0 ? drawable_ / window_ : Vector2(1);
  return {x * perPoint.x, drawable_.y - y * perPoint.y};
}

Vector2 SdlInput::FromTouchPoint(float x, float y) const { return {x * drawable_.x, (1 - y) * drawable_.y}; }

int SdlInput::FingerFor(std::int64_t sdlFinger, bool touchingDown) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!touchingDown) return -1;
  int id = 1;  // 0 is the mouse's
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
      Queue(InputEvent::Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event); return;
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
        fingers_.erase(event.tfinger.fingerId);
      }
      return;
    }
    default: gamepads_.HandleEvent(event, [this](const InputEvent& translated) { Queue(translated); }); return;
  }
}

namespace {
std::optional<Key> KeyOf(SDL_Scancode scancode, bool shift) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A: return Key::Left;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D: return Key::Right;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W: return Key::Up;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S: return Key::Down;
    case SDL_SCANCODE_EQUALS:  // the + key without Shift on most layouts
    case SDL_SCANCODE_KP_PLUS:
    case SDL_SCANCODE_PAGEUP: return Key::ZoomIn;
    case SDL_SCANCODE_MINUS:
    case SDL_SCANCODE_KP_MINUS:
    case SDL_SCANCODE_PAGEDOWN: return Key::ZoomOut;
    case SDL_SCANCODE_TAB: return shift ? Key::Previous : Key::Next;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE: return Key::Activate;
    case SDL_SCANCODE_H: return Key::Hint;
    default: return std::nullopt;
  }
}
}  // namespace

void SdlInput::HandleKey(const SDL_Event& event) {
  const bool down = event.type == SDL_KEYDOWN;
  if (down && event.key.repeat) return;
  const auto key = KeyOf(event.key.keysym.scancode, (event.key.keysym.mod & KMOD_SHIFT) != 0);
  if (!key) return;
  if (down) return Queue(InputEvent::KeyDown(*key));
  Queue(InputEvent::KeyUp(*key));
  // Shift may change between the press and the release of Tab.
  if (*key == Key::Next || *key == Key::Previous) Queue(InputEvent::KeyUp(*key == Key::Next ? Key::Previous : Key::Next));
}

}  // namespace platform
