/*
 * Sets x from the clock each frame, so frame rate adds no drift.
 */
#include "hud/ObstacleAnimation.h"

#include <cmath>

#include "platform/core/math/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ObstacleAnimation::Start() { randomOffset = platform::Random::Range(0.0f, 2.0f); }

void ObstacleAnimation::Update() {
  const double angle = platform::Time::timePrecise() * speed + randomOffset;
  platform::Vector3 position = transform().position();
  // With centre 0 and strength 9, x stays between -9 and 9.
  position.x = swayCentre + strength * static_cast<float>(std::sin(angle));
  transform().SetPosition(position);
}
