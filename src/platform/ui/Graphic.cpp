/*
 * Works out a widget's final colour and its two rectangles: hits use the layout rectangle as it
 * is, while drawing scales that rectangle about its centre.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/ColourScheme.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Color Graphic::DrawnColor() const {
  const Color base = ColourScheme::Apply(color);
  return Color{base.r * stateTint_.r, base.g * stateTint_.g, base.b * stateTint_.b, base.a * stateTint_.a};
}

Rect Graphic::HitRect() const {
  const auto* rect = GetComponent<RectTransform>();
  return rect ? rect->ScreenRect() : Rect{};
}

Rect Graphic::DrawnRect() const {
  const Rect layout = HitRect();
  const Vector3 scale = transform().lossyScale();
  const Vector2 size = layout.size() * Vector2(scale);
  const Vector2 center = layout.center();
  // At scale 0.9 a width of 100 becomes 90, with each side 5 pixels further in.
  return Rect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace platform
