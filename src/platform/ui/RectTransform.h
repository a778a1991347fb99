#pragma once
// The anchored rectangle of a UI object, in the usual model: the anchors pick
// a region of the parent's rectangle (fractions, 0,0 bottom-left to 1,1
// top-right), sizeDelta is the size beyond that region, and anchoredPosition
// moves the pivot away from its point in the anchor region. Units are canvas
// units; the canvas's scale factor turns them into pixels (y up, origin at the
// bottom-left of the screen).
//
// The object's Transform is kept at the rectangle's centre in pixels (the UI
// camera's world space), so "the world position of a UI rectangle" means
// something. The link goes both ways: each layout pass writes the centre into
// the Transform, and a Transform that someone else moved since the last pass
// is taken over by shifting anchoredPosition (a tween of the world position
// moves the widget).
#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/core/math/Rect.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};  // fraction of the rectangle's own size
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  static void DescribeFields(FieldList<RectTransform>& fields);

  void Awake() override;

  // The rectangle in canvas units, measured from the canvas's bottom-left corner.
  // The object that carries the Canvas covers the whole canvas, whatever its fields.
  Rect rect() const;
  // The rectangle in screen pixels (y up).
  Rect ScreenRect() const;
  // The canvas this rectangle belongs to (on this object or the nearest ancestor), or nullptr.
  Canvas* canvas() const;
  // The nearest ancestor's RectTransform, or nullptr.
  RectTransform* parentRect() const;
  // Canvas units to pixels for this rectangle (1 outside any canvas).
  float scaleFactor() const;

  // Places the rectangle so that its corners land on `screenRect` (pixels),
  // keeping the pivot; used by layout groups. Collapses the anchors to a point.
  void PlaceAt(const Rect& screenRect);

  // The layout pass: takes over a Transform moved from outside, then writes the
  // rectangle's centre (pixels, z kept) into the Transform.
  void SyncTransform();

 private:
  // What the hierarchy searches found, kept while the scene's tree stays the same.
  struct Links {
    std::uint64_t treeVersion = 0;
    Canvas* ownCanvas = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* parentRect = nullptr;
  };
  const Links& links() const;
  Rect AreaOfParent() const;
  mutable Links links_;
  std::optional<Vector3> lastWrittenLocal_;  // the local position the last sync wrote
};

}  // namespace platform
