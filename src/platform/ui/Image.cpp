#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/UiPainter.h"

namespace platform {

float Image::DrawnFillFraction() const {
  if (type != Type::HorizontalFill) return 1.0f;
  if (!(fillAmount > 0)) return 0.0f;  // also a NaN
  return std::min(fillAmount, 1.0f);
}

void Image::Paint(UiPainter& painter) const {
  const float fraction = DrawnFillFraction();
  if (!(fraction > 0)) return;
  Rect area = DrawnRect();
  Rect uv{0, 0, 1, 1};
  const float cut = area.width * (1 - fraction);
  area.width -= cut;
  uv.width = fraction;
  if (fillOrigin == FillOrigin::Right) {
    area.x += cut;
    uv.x = 1 - fraction;
  }
  if (const Sprite* picture = sprite.get()) painter.DrawSprite(area, *picture, uv, DrawnColor());
  else painter.DrawQuad(area, DrawnColor());
}

}  // namespace platform
