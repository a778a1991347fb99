/*
 * Turns anchors, pivot and offsets into rectangles. rect() is worked out afresh on each call by
 * recursing through the parent rectangles, so a changed field shows at once in all descendants;
 * only the hierarchy links are cached.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Scene.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Canvas.h"

namespace platform {

void RectTransform::Awake() {
  // Whatever the Transform holds when the widget comes to life is its own
  // state, not a move to take over: a clone keeps its authored rectangle.
  lastWrittenLocal_ = transform().localPosition();
}

const RectTransform::Links& RectTransform::links() const {
  const Scene& scene = gameObject().scene();
  if (links_.treeVersion == scene.treeVersion()) return links_;
  const auto canvases = scene.LookupComponents<Canvas>();
  const auto rects = scene.LookupComponents<RectTransform>();
  links_ = Links{scene.treeVersion()};
  links_.ownCanvas = links_.canvas = canvases.First(gameObject());
  // The nearest canvas and the nearest ancestor rectangle may sit on different objects, so the
  // walk goes on until both are found or the root is passed.
  for (const Transform* node = transform().parent(); node && !(links_.canvas && links_.parentRect); node = node->parent()) {
    if (!links_.canvas) links_.canvas = canvases.First(node->gameObject());
    if (!links_.parentRect) links_.parentRect = rects.First(node->gameObject());
  }
  return links_;
}

Canvas* RectTransform::canvas() const { return links().canvas; }

RectTransform* RectTransform::parentRect() const { return links().parentRect; }

float RectTransform::scaleFactor() const {
  const Canvas* owner = canvas();
  return owner ? owner->scaleFactor() : 1.0f;
}

Rect RectTransform::AreaOfParent() const {
  if (const RectTransform* parent = parentRect()) return parent->rect();
  const Vector2 screen = Camera::ScreenSize() / scaleFactor();
  return Rect{0, 0, screen.x, screen.y};
}

Rect RectTransform::rect() const {
  if (links().ownCanvas) {
    const Vector2 area = Camera::ScreenSize() / scaleFactor();
    return Rect{0, 0, area.x, area.y};
  }
  const Rect parent = AreaOfParent();
  // In a parent 800 wide from 0, anchors 0.25 and 0.75 span 200 to 600. A sizeDelta of 20 gives
  // width 420; with pivot 0.5 and an offset of 10 the pivot lands at 410 and the left edge at 200.
  const Vector2 anchorLow = parent.min() + anchorMin * parent.size();
  const Vector2 anchorHigh = parent.min() + anchorMax * parent.size();
  const Vector2 size = anchorHigh - anchorLow + sizeDelta;
  const Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  const Vector2 corner = pivotPoint - pivot * size;
  return Rect{corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const { return rect().Scaled(scaleFactor()); }

void RectTransform::PlaceAt(const Rect& screenRect) {
  const float scale = scaleFactor();
  const Rect target = screenRect.Scaled(1.0f / scale);
  const Rect parent = AreaOfParent();
  const Vector2 anchor = parent.min() + anchorMin * parent.size();
  // With both anchors at one point the region has no size, so sizeDelta is the whole size, and the
  // last line is rect() solved for anchoredPosition.
  anchorMax = anchorMin;
  sizeDelta = target.size();
  anchoredPosition = target.min() + pivot * target.size() - anchor;
}

void RectTransform::SyncTransform() {
  Transform& own = transform();
  const float scale = scaleFactor();
  // Local positions are compared so that a move of the parent does not count as a move of this
  // widget. A canvas's own object is left out because rect() ignores its anchoredPosition.
  if (lastWrittenLocal_ && own.localPosition() != *lastWrittenLocal_ && !links().ownCanvas) {
    const Vector3 moved = own.position();
    // Pixels become canvas units: a 30 pixel move at scale 2 shifts the widget by 15.
    anchoredPosition += (Vector2(moved) - ScreenRect().center()) / scale;
  }
  const Vector2 center = ScreenRect().center();
  own.SetPosition(Vector3(center, own.position().z));
  lastWrittenLocal_ = own.localPosition();
}

}  // namespace platform
