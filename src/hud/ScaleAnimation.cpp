#include "hud/ScaleAnimation.h"

#include <cmath>

#include "generic/AccessibilityPrefs.h"
#include "platform/core/math/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ScaleAnimation::Update() {
  if (AccessibilityPrefs::IsOn(AccessibilityPrefs::reduceMotion)) {
    transform().SetLocalScale(platform::Vector3(1, 1, 1));
    return;
  }
  // The clock in double: a float product loses the fraction after a few hours of play.
  const double cycles = platform::Time::timePrecise() * speed;
  const auto fraction = static_cast<float>(cycles - std::floor(cycles));  // [0, 1), negative cycles too
  const float s = scaleMin + (scaleMax - scaleMin) * fraction;
  transform().SetLocalScale(platform::Vector3(s, s, s));
}
