/*
 * Shrinks the screen rectangle cover by cover, and relates screen points to the world through the
 * main camera. Free yields the kind of rectangle that Shows and GroundAtCentre take as their area,
 * all in screen pixels with y growing upwards. The camera is looked up on each call, and without
 * one the queries return false.
 */
#include "level/ViewArea.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/scene/Camera.h"

namespace {

// A cover reaching past the free area leaves a side with negative width or height; clamping makes
// that side count as empty.
float Area(const platform::Rect& r) { return std::max(0.0f, r.width) * std::max(0.0f, r.height); }

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  // Strict comparisons: rectangles that merely share an edge do not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

platform::Rect CutAway(const platform::Rect& free, const platform::Rect& cover) {
  const float right = free.x + free.width, top = free.y + free.height;
  const platform::Rect sides[] = {
      {free.x, free.y, free.width, cover.y - free.y},                                    // below the cover
      {free.x, cover.y + cover.height, free.width, top - (cover.y + cover.height)},      // above it
      {free.x, free.y, cover.x - free.x, free.height},                                   // left of it
      {cover.x + cover.width, free.y, right - (cover.x + cover.width), free.height},     // right of it
  };
  // With 1000 by 600 free and a full-width bar over the top 100, the strip below wins with 500000
  // and the others have area 0. On a tie the first listed stays.
  return *std::max_element(std::begin(sides), std::end(sides),
                           [](const platform::Rect& a, const platform::Rect& b) { return Area(a) < Area(b); });
}

}  // namespace

platform::Rect ViewArea::Free(const std::vector<platform::Ref<platform::RectTransform>>& covers) {
  const platform::Vector2 screen = platform::Camera::ScreenSize();
  platform::Rect free{0, 0, screen.x, screen.y};
  for (const auto& cover : covers) {
    if (!cover || !cover->gameObject().activeInHierarchy()) continue;
    const platform::Rect rect = cover->ScreenRect();
    // Without this check a cover lying outside the free area would still cut some of it away.
    if (Overlap(free, rect)) free = CutAway(free, rect);
  }
  return free;
}

bool ViewArea::Shows(const platform::Rect& area, const platform::Vector3& world) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return false;
  const platform::Vector3 screen = camera->WorldToScreenPoint(world);
  // Capped at a quarter of the shorter side, so a small area keeps a usable middle: 60 pixels high
  // gives a margin of 15, not 24.
  const float margin = std::min(EdgeMarginPixels, std::min(area.width, area.height) / 4);
  return screen.z > 0 && screen.x >= area.x + margin && screen.x <= area.x + area.width - margin &&
         screen.y >= area.y + margin && screen.y <= area.y + area.height - margin;
}

bool ViewArea::GroundAtCentre(const platform::Rect& area, platform::Vector3& ground) {
  return GroundAt(area.center(), ground);
}

bool ViewArea::GroundAt(const platform::Vector2& screenPoint, platform::Vector3& ground) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return false;
  const platform::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  // A level or rising ray does not come down to the ground, and a nearly level one would meet it
  // extremely far off. `ground` is left untouched.
  if (ray.direction.y > -1e-3f) return false;
  // Solves origin.y + t * direction.y = 0: from height 10 with direction.y -0.5, t is 20.
  ground = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  return true;
}
