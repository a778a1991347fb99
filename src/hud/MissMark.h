#pragma once
// The mark a tap leaves where it found no vehicle: a small ring that opens out
// and fades, then removes itself. It tells the player the tap was heard.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

class MissMark : public platform::Component {
 public:
  static constexpr float FadeSeconds = 0.45f;
  static constexpr float StartScale = 0.55f;

  // Centres the mark on a screen point (pixels, y up) and starts its fade.
  void ShowAt(platform::Vector2 screenPoint);

  static void DescribeFields(platform::FieldList<MissMark>& fields);
};
