#pragma once
// Lays out the active children of its object left to right, each at its own
// size, `spacing` apart, inside the rectangle less the padding; childAlignment
// places the row (horizontally) and each child (vertically) in that area.
// Lengths are canvas units. Runs in every layout pass; children that carry no
// RectTransform are left alone.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

class HorizontalLayoutGroup : public Component {
 public:
  float paddingLeft = 0;
  float paddingRight = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  static void DescribeFields(FieldList<HorizontalLayoutGroup>& fields);

  // Places the children now (the layout pass calls it).
  void ArrangeChildren();
};

}  // namespace platform
