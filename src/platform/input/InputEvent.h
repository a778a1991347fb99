#pragma once
// One change of the pointer, a finger, the wheel, a key or a gamepad, as a backend reports it.
// The input state applies the events of a frame at the start of that frame.
#include "platform/core/math/Math.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"

namespace platform {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, Wheel, KeyDown, KeyUp,
                    GamepadConnected, GamepadDisconnected, GamepadAxisMoved };

  Kind kind = Kind::PointerMove;
  int id = 0;               // pointer events: the mouse button (0 left, 1 right, 2 middle); touch events: the finger id; KeyDown/KeyUp: the Key; GamepadAxisMoved: the GamepadAxis
  Vector2 position{0, 0};   // pixels, y up
  float wheel = 0;          // Wheel: notches, away from the user positive
  float axisValue = 0;      // GamepadAxisMoved: the axis's new value (see Gamepad.h)

  static InputEvent PointerDown(Vector2 at, int button = 0) { return {Kind::PointerDown, button, at, 0}; }
  static InputEvent PointerMove(Vector2 to) { return {Kind::PointerMove, 0, to, 0}; }
  static InputEvent PointerUp(Vector2 at, int button = 0) { return {Kind::PointerUp, button, at, 0}; }
  static InputEvent TouchDown(int finger, Vector2 at) { return {Kind::TouchDown, finger, at, 0}; }
  static InputEvent TouchMove(int finger, Vector2 to) { return {Kind::TouchMove, finger, to, 0}; }
  static InputEvent TouchUp(int finger, Vector2 at) { return {Kind::TouchUp, finger, at, 0}; }
  static InputEvent Wheel(float notches) { return {Kind::Wheel, 0, {0, 0}, notches}; }
  static InputEvent KeyDown(Key key) { return {Kind::KeyDown, static_cast<int>(key), {0, 0}, 0}; }
  static InputEvent KeyUp(Key key) { return {Kind::KeyUp, static_cast<int>(key), {0, 0}, 0}; }
  static InputEvent GamepadConnected() { return {Kind::GamepadConnected, 0, {0, 0}, 0}; }
  static InputEvent GamepadDisconnected() { return {Kind::GamepadDisconnected, 0, {0, 0}, 0}; }
  static InputEvent GamepadAxisMoved(GamepadAxis axis, float value) {
    return {Kind::GamepadAxisMoved, static_cast<int>(axis), {0, 0}, 0, value};
  }
};

}  // namespace platform
