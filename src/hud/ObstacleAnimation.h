#pragma once
// A side-to-side sway of a scene object along the world x axis, about x = swayCentre (0 unless set),
// following the game clock; each object draws its own phase at start.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class ObstacleAnimation : public platform::Component {
 public:
  float speed = 0.2f;     // radians per second of game time
  float strength = 9.0f;  // amplitude, world units
  float swayCentre = 0;   // world x the sway is about

  void Start() override;
  void Update() override;

  float phase() const { return randomOffset; }

  static void DescribeFields(platform::FieldList<ObstacleAnimation>& fields);

 private:
  float randomOffset = 0;  // radians, drawn in [0, 2] at start
};
