#include "hud/ObstacleAnimation.h"

#include <cmath>

#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

TOWNSPOT_REGISTER_TYPE(ObstacleAnimation);

void ObstacleAnimation::Start() { randomOffset = platform::Random::Range(0.0f, 2.0f); }

void ObstacleAnimation::Update() {
  const double angle = platform::Time::timePrecise() * speed + randomOffset;
  platform::Vector3 position = transform().position();
  position.x = strength * static_cast<float>(std::sin(angle));
  transform().SetPosition(position);
}
