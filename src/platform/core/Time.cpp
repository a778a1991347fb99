/*
 * Advances a scaled and an unscaled clock by each frame's step, counting a negative step as zero.
 */
#include "platform/core/Time.h"

namespace platform {

void Time::BeginFrame(float unscaledDeltaSeconds) {
  delta_ = unscaledDeltaSeconds < 0 ? 0 : unscaledDeltaSeconds;
  clock_ += static_cast<double>(delta_) * scale_;
  unscaledClock_ += delta_;
  ++frames_;
}

void Time::Reset() {
  delta_ = 0;
  scale_ = 1;
  clock_ = 0;
  unscaledClock_ = 0;
  frames_ = 0;
}

}  // namespace platform
