#pragma once
// A line of text in a UI rectangle.
#include <string>

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

class Text : public Graphic {
 public:
  std::string text;  // UTF-8
  float fontSize = 24;  // canvas units; drawn at fontSize times the canvas scale, in pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;

  // Every text's size times `scale` (1 = as authored), for players who need larger text.
  static void SetSizeScale(float scale);
  static float sizeScale();

  static void DescribeFields(FieldList<Text>& fields);

  void Paint(UiPainter& painter) const override;
};

}  // namespace platform
