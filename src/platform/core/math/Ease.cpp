#include "platform/core/math/Ease.h"

#include <algorithm>

namespace platform {

namespace {

// Four parabolic arcs; the first rises to 1 at t = 1/2.75, each later one is a
// smaller bounce that starts and ends at 1.
float OutBounce(float t) {
  constexpr float strength = 7.5625f;
  constexpr float span = 2.75f;
  if (t < 1.0f / span) return strength * t * t;
  if (t < 2.0f / span) {
    t -= 1.5f / span;
    return strength * t * t + 0.75f;
  }
  if (t < 2.5f / span) {
    t -= 2.25f / span;
    return strength * t * t + 0.9375f;
  }
  t -= 2.625f / span;
  return strength * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1.0f) return 1.0f;  // exact end value whatever the rounding of the curve
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
  }
  return t;
}

}  // namespace platform
