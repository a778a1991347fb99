/*
 * Places a row of child rectangles in two passes over one list: the first adds up widths and gaps
 * to find where the row starts, the second positions each child and steps on by its width.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "platform/ui/RectTransform.h"

namespace platform {

void HorizontalLayoutGroup::ArrangeChildren() {
  const auto* own = GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> row;
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    if (!object.activeSelf()) continue;
    if (auto* rect = object.GetComponent<RectTransform>()) row.push_back(rect);
  }
  if (row.empty()) return;

  const float scale = own->scaleFactor();
  const Rect area = own->ScreenRect();
  const float left = area.x + paddingLeft * scale;
  const float bottom = area.y + paddingBottom * scale;
  const float innerWidth = area.width - (paddingLeft + paddingRight) * scale;
  const float innerHeight = area.height - (paddingTop + paddingBottom) * scale;

  // n children have n - 1 gaps; the return on an empty row keeps size() - 1 from wrapping round.
  float rowWidth = spacing * scale * static_cast<float>(row.size() - 1);
  for (const RectTransform* rect : row) rowWidth += rect->ScreenRect().width;

  // With 300 pixels inside and a 200 pixel row, centring starts 50 in; a wider row overhangs.
  float x = left + (innerWidth - rowWidth) * HorizontalFraction(childAlignment);
  for (RectTransform* rect : row) {
    const Vector2 size = rect->ScreenRect().size();
    const float y = bottom + (innerHeight - size.y) * VerticalFraction(childAlignment);
    rect->PlaceAt(Rect{x, y, size.x, size.y});
    x += size.x + spacing * scale;
  }
}

}  // namespace platform
