#pragma once
// A picture in a UI rectangle: a sprite, or a plain colour without one, tinted
// by `color`. As a horizontal fill it draws only the first fillAmount of its
// width (from the left or the right): a bar.
#include "platform/content/Asset.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/core/Ref.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, HorizontalFill = 1 };
  enum class FillOrigin { Left = 0, Right = 1 };

  Ref<Sprite> sprite;  // none: a plain rectangle in `color`
  Type type = Type::Simple;
  FillOrigin fillOrigin = FillOrigin::Left;
  // Kept as set; what is drawn is clamped to 0..1 (below 0 empty, above 1 full).
  float fillAmount = 1;

  static void DescribeFields(FieldList<Image>& fields);

  // The fraction of the width drawn: 1 for a simple image, fillAmount clamped for a fill.
  float DrawnFillFraction() const;
  // A plain colour at least half opaque, within the part of the fill drawn. A
  // sprite's own transparent pixels are unknown here, so a sprite never counts.
  bool DrawsOpaqueAt(Vector2 screenPoint) const override;
  void Paint(UiPainter& painter) const override;

 private:
  // The drawn rectangle cut to the fill, with the part of the picture it shows.
  Rect DrawnFillArea(Rect* uv = nullptr) const;
};

}  // namespace platform
