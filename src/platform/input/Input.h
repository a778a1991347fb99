#pragma once
// Static access to the installed InputService, read as game code reads it:
// Input::mousePosition(), Input::touchCount(), Input::GetTouch(0)... Optional
// (see ServiceLocator.h): without an installed service there is no pointer:
// zeros, false and no touches (so GetTouch throws std::out_of_range, as for any
// index past touchCount()).
// Positions are pixels, y up; values hold for the whole frame.
#include "platform/input/InputService.h"
#include "platform/core/math/Math.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace platform {

class Input {
 public:
  static Vector3 mousePosition();
  static Vector2 mouseDelta();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static int pointerId();
  static Vector2 mouseScrollDelta();
  static float screenDpi();
  // Screen distances that a finger or hand decides (tap slop, drag dead zones)
  // are set in millimetres, so they feel the same on every display.
  static float MillimetresToPixels(float millimetres);
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static Gamepad gamepad();

 private:
  static InputService* Service();
};

}  // namespace platform
