/*
 * Draws a sprite or a plain quad cut to the fill fraction. Paint and DrawsOpaqueAt use the same
 * cut rectangle, so the undrawn part of a bar never counts as opaque.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/UiPainter.h"

namespace platform {

float Image::DrawnFillFraction() const {
  if (type != Type::HorizontalFill) return 1.0f;
  if (!(fillAmount > 0)) return 0.0f;  // also a NaN
  return std::min(fillAmount, 1.0f);
}

Rect Image::DrawnFillArea(Rect* uv) const {
  const float fraction = DrawnFillFraction();
  Rect area = DrawnRect();
  // A bar 200 wide at 0.25 loses 150; with a right origin x moves by 150, which keeps the right
  // edge in place, and uv starts at 0.75.
  const float cut = area.width * (1 - fraction);
  area.width -= cut;
  if (fillOrigin == FillOrigin::Right) area.x += cut;
  if (uv) *uv = Rect{fillOrigin == FillOrigin::Right ? 1 - fraction : 0.0f, 0, fraction, 1};
  return area;
}

bool Image::DrawsOpaqueAt(Vector2 screenPoint) const {
  constexpr float kOpaqueAlpha = 0.5f;
  if (sprite || !(DrawnColor().a >= kOpaqueAlpha) || !(DrawnFillFraction() > 0)) return false;
  return DrawnFillArea().Contains(screenPoint);
}

void Image::Paint(UiPainter& painter) const {
  if (!(DrawnFillFraction() > 0)) return;
  Rect uv;
  const Rect area = DrawnFillArea(&uv);
  if (const Sprite* picture = sprite.get()) painter.DrawSprite(area, *picture, uv, DrawnColor());
  else painter.DrawQuad(area, DrawnColor());
}

}  // namespace platform
