#pragma once
// A repeating growth of the object's uniform scale from scaleMin towards scaleMax,
// once per 1/speed seconds of game time, then back to scaleMin (a sawtooth). The
// pose follows the game clock, so it stands still while the game is paused.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class ScaleAnimation : public platform::Component {
 public:
  float scaleMin = 0;
  float scaleMax = 0;
  float speed = 1.0f;  // cycles per second of game time

  void Update() override;

  static void DescribeFields(platform::FieldList<ScaleAnimation>& fields);
};
