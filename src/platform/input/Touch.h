#pragma once
// One finger on the screen, as seen in the current frame.
#include "platform/core/math/Math.h"

namespace platform {

enum class TouchPhase {
  Began,       // touched down this frame
  Moved,       // moved this frame
  Stationary,  // held still this frame
  Ended,       // lifted this frame; gone next frame
  Canceled,    // taken away by the system this frame; gone next frame
};

struct Touch {
  int fingerId = 0;             // stable while the finger is down; the mouse is finger 0
  Vector2 position{0, 0};       // pixels, y up
  Vector2 deltaPosition{0, 0};  // movement this frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform
