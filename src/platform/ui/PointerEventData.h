#pragma once
// What the UI event system knows about the pointer when it sends a pointer
// event. The record lives in the EventSystem and is valid only during the call
// that receives it; handlers that need it later copy it.
#include "platform/core/GameObject.h"
#include "platform/core/math/Math.h"
#include "platform/core/Ref.h"

namespace platform {

struct PointerEventData {
  static constexpr int kMousePointerId = -1;

  Vector2 position{0, 0};       // pixels, y up
  Vector2 delta{0, 0};          // movement since the previous frame, pixels
  Vector2 pressPosition{0, 0};  // where the press began
  int pointerId = kMousePointerId;  // the finger id, or kMousePointerId for the mouse
  int button = 0;                   // 0 the left button (or a finger)
  bool dragging = false;            // the press has turned into a drag
  Ref<GameObject> pointerPress;     // the press target: receives up and click
  Ref<GameObject> pointerDrag;      // receives begin drag, drag and end drag
  Ref<GameObject> pointerCurrentRaycast;  // the topmost widget under the pointer now
};

}  // namespace platform
