#pragma once
// The part of the screen where the town is really seen: the whole screen less
// the HUD rectangles that cover it. A hint moves a vehicle into it and the idle
// nudge only points at vehicles inside it, so neither ever shows one under the HUD.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/math/Math.h"
#include "platform/core/math/Rect.h"
#include "platform/ui/RectTransform.h"

class ViewArea {
 public:
  // Screen pixels a vehicle's centre must keep from the area's edges to count as seen.
  static constexpr float EdgeMarginPixels = 24;

  // The largest rectangle of the screen that none of the active covers overlaps:
  // each cover cuts away the side of it that loses the least.
  static platform::Rect Free(const std::vector<platform::Ref<platform::RectTransform>>& covers);
  // Whether a world point is in front of the main camera and inside `area`, margin kept.
  static bool Shows(const platform::Rect& area, const platform::Vector3& world);
  // The ground point (y = 0) seen at the area's centre; false without a camera or ground.
  static bool GroundAtCentre(const platform::Rect& area, platform::Vector3& ground);
  // The ground under a screen point; false where the ray misses it.
  static bool GroundAt(const platform::Vector2& screenPoint, platform::Vector3& ground);
};
