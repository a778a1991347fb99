#pragma once
// Easing curves of the tween service: progress t in [0, 1] of a tween's time to
// the fraction of the way from its start value to its target.

namespace platform {

enum class Ease {
  Linear,
  OutQuad,    // fast start, slowing to a stop: 1 - (1 - t)^2
  OutBounce,  // Robert Penner's ease-out-bounce: reaches 1, bounces back three times, settles at 1
  Default = OutQuad,  // the service's default easing, for callers that ask for "the default"
};

// The eased fraction for progress t; t is clamped to [0, 1], and every curve gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

}  // namespace platform
