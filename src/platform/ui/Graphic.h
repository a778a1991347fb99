#pragma once
// Base of the visible widgets (Image, Text): a colour and whether the widget
// takes pointer hits. A widget draws in its object's RectTransform, scaled by
// its Transform's scale about the rectangle's centre.
#include "platform/core/Component.h"
#include "platform/core/math/Math.h"
#include "platform/core/math/Rect.h"

namespace platform {

class RectTransform;
class UiPainter;

class Graphic : public Component {
 public:
  Color color;                // tint, alpha included
  bool raycastTarget = true;  // takes pointer hits even when fully transparent

  // Whether the widget covers a screen point (pixels, y up) with paint that hides
  // what lies beneath: such a point takes pointer hits whatever raycastTarget says,
  // so nothing drawn opaque lets a tap through to the town.
  virtual bool DrawsOpaqueAt(Vector2) const { return false; }

  // The colour drawn: `color` times the state tint (a button's pressed look).
  Color DrawnColor() const;
  const Color& stateTint() const { return stateTint_; }
  void SetStateTint(const Color& tint) { stateTint_ = tint; }

  // The rectangle drawn, in pixels; empty without a RectTransform.
  Rect DrawnRect() const;
  // The rectangle that takes pointer hits, in pixels (the unscaled layout rectangle).
  Rect HitRect() const;

  // Draws the widget; called by the UI renderer in the render phase.
  virtual void Paint(UiPainter& painter) const = 0;

 private:
  Color stateTint_;
};

}  // namespace platform
