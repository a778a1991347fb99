/*
 * Turns queued input events into one frame's worth of readable state. BeginFrame drops last
 * frame's momentary flags, lets CollectEvents add what falls due, then applies the queue in order;
 * the getters only read the result until the next BeginFrame. Pointer and touch events meet in
 * PressButton and ReleaseButton, where pointerFinger_ and mouseTouch_ record whether a finger or
 * the mouse owns button 0, so that a press from one side is mirrored to the other without looping
 * back.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

bool InputState::GetMouseButton(int button) const { return ValidButton(button) && held_[button]; }
bool InputState::GetMouseButtonDown(int button) const { return ValidButton(button) && pressedThisFrame_[button]; }
bool InputState::GetMouseButtonUp(int button) const { return ValidButton(button) && releasedThisFrame_[button]; }

Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= touchCount())
    throw std::out_of_range("no touch " + std::to_string(index) + ": " + std::to_string(touchCount()) + " active");
  return touches_[static_cast<std::size_t>(index)];
}

// NaN fails both comparisons and so also falls back to kUnknownDpi, as do zero, infinity and
// anything from 100000 up.
void InputState::SetScreenDpi(float dpi) { dpi_ = dpi > 0 && dpi < 1e5f ? dpi : kUnknownDpi; }
bool InputState::GetKeyDown(Key key) const {
  const auto index = static_cast<std::size_t>(key);
  return index < keysDown_.size() && keysDown_[index];
}

bool InputState::GetKey(Key key) const {
  const auto index = static_cast<std::size_t>(key);
  return index < keysHeld_.size() && keysHeld_[index];
}

Gamepad InputState::gamepad() const { return Gamepad{gamepadsConnected_ > 0, gamepadAxes_}; }

// Touches that ended this frame still count as taken, because they stay in touches_ until the next
// ClearFrame. With ids 1 and 3 listed the result is 2.
int InputState::FreeFingerId() const {
  int id = 1;  // 0 is kept for the mouse
  while (std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; })) ++id;
  return id;
}

void InputState::BeginFrame() {
  ClearFrame();
  CollectEvents();
  // Taken after CollectEvents, so events queued there belong to this frame.
  const auto events = std::move(queue_);
  queue_.clear();
  for (const InputEvent& event : events) Apply(event);
}

void InputState::ClearFrame() {
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = Vector2(0);
  }
  pressedThisFrame_.fill(false);
  releasedThisFrame_.fill(false);
  scroll_ = Vector2(0);
  keysDown_.fill(false);
  pointerAtFrameStart_ = pointer_;
}

void InputState::Apply(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::PointerDown: PressButton(event.id, event.position); break;
    case InputEvent::Kind::PointerMove:
      pointer_ = event.position;
      if (mouseTouch_) FingerMove(kMouseFinger, event.position);
      break;
    case InputEvent::Kind::PointerUp: ReleaseButton(event.id, event.position); break;
    case InputEvent::Kind::TouchDown:
      FingerDown(event.id, event.position);
      // pointerFinger_ is set before PressButton, which would otherwise take the press for the
      // mouse's and add touch 0 next to this finger. A second finger finds the button held and
      // stays a touch only.
      if (!held_[0]) {
        pointerFinger_ = event.id;
        PressButton(0, event.position);
      }
      break;
    case InputEvent::Kind::TouchMove:
      FingerMove(event.id, event.position);
      if (pointerFinger_ == event.id) pointer_ = event.position;
      break;
    case InputEvent::Kind::TouchUp:
      FingerUp(event.id, event.position);
      if (pointerFinger_ == event.id) ReleaseButton(0, event.position);
      break;
    case InputEvent::Kind::Wheel: scroll_.y += event.wheel; break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: ApplyKey(event); break;
    case InputEvent::Kind::GamepadConnected:
    case InputEvent::Kind::GamepadDisconnected:
    case InputEvent::Kind::GamepadAxisMoved: ApplyGamepad(event); break;
  }
}

void InputState::ApplyKey(const InputEvent& event) {
  if (event.id < 0 || event.id >= kKeyCount) return;
  const auto index = static_cast<std::size_t>(event.id);
  const bool down = event.kind == InputEvent::Kind::KeyDown;
  // A repeat finds the key held and does not count as a new press. Down and up in one frame leave
  // GetKeyDown true and GetKey false.
  if (down && !keysHeld_[index]) keysDown_[index] = true;
  keysHeld_[index] = down;
}

void InputState::ApplyGamepad(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::GamepadConnected: ++gamepadsConnected_; break;
    case InputEvent::Kind::GamepadDisconnected:
      // A stick held on the pad that left must not keep the view moving.
      gamepadsConnected_ = std::max(0, gamepadsConnected_ - 1);
      gamepadAxes_.fill(0);
      break;
    default:
      // NaN would pass through std::clamp unchanged, so non-finite values are dropped and the axis
      // keeps its last value.
      if (event.id < 0 || event.id >= kGamepadAxisCount || !std::isfinite(event.axisValue)) return;
      gamepadAxes_[static_cast<std::size_t>(event.id)] = std::clamp(event.axisValue, -1.0f, 1.0f);
  }
}

void InputState::PressButton(int button, Vector2 at) {
  pointer_ = at;
  if (!ValidButton(button) || held_[button]) return;
  held_[button] = pressedThisFrame_[button] = true;
  if (button == 0 && !pointerFinger_ && !ActiveTouch(kMouseFinger)) {
    mouseTouch_ = true;
    FingerDown(kMouseFinger, at);
  }
}

void InputState::ReleaseButton(int button, Vector2 at) {
  pointer_ = at;
  if (!ValidButton(button) || !held_[button]) return;
  held_[button] = false;
  releasedThisFrame_[button] = true;
  if (button != 0) return;
  if (mouseTouch_) FingerUp(kMouseFinger, at);
  mouseTouch_ = false;
  pointerFinger_.reset();
}

Touch* InputState::ActiveTouch(int finger) {
  for (Touch& touch : touches_)
    if (touch.fingerId == finger && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
      return &touch;
  return nullptr;
}

void InputState::FingerDown(int finger, Vector2 at) {
  if (ActiveTouch(finger)) return FingerMove(finger, at);  // a repeated down is a move
  std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == finger; });  // lifted earlier this frame
  touches_.push_back(Touch{finger, at, Vector2(0), TouchPhase::Began});
}

void InputState::FingerMove(int finger, Vector2 to) {
  Touch* touch = ActiveTouch(finger);
  if (!touch) return;
  // Sums all steps of the frame: moves from 100 to 110 and then 105 give a delta of 5.
  touch->deltaPosition += to - touch->position;
  touch->position = to;
  // Began outlasts moves in the same frame, so a reader cannot miss the touch-down.
  if (touch->phase != TouchPhase::Began && touch->deltaPosition != Vector2(0)) touch->phase = TouchPhase::Moved;
}

void InputState::FingerUp(int finger, Vector2 at) {
  if (!ActiveTouch(finger)) return;
  // Moved first, since a touch marked Ended is no longer found by ActiveTouch and its last step
  // would be lost.
  FingerMove(finger, at);
  ActiveTouch(finger)->phase = TouchPhase::Ended;
}

}  // namespace platform
