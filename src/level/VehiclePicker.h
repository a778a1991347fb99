#pragma once
// Which vehicle a tap means. A tap whose ray hits a vehicle's box means that
// vehicle; otherwise the vehicle whose screen footprint (its box collider seen
// through the camera) lies nearest to the tap, if within the padding. A finger
// is broad and a car on a phone is a few millimetres long: the padding is what
// lets a tap just beside a car still find it.
#include "catalogue/Item.h"
#include "platform/core/math/ConvexPolygon.h"
#include "platform/core/math/Math.h"

namespace platform {
class BoxCollider;
class Camera;
}  // namespace platform

class VehiclePicker {
 public:
  // screenPoint in pixels, y up; paddingPixels beyond the footprint. nullptr when
  // no active vehicle is within reach.
  static Item* Pick(const platform::Camera& camera, platform::Vector2 screenPoint, float paddingPixels);

  // The box's corners on screen, hulled; empty when a corner is behind the camera.
  static platform::ConvexPolygon Footprint(const platform::Camera& camera, const platform::BoxCollider& box);

 private:
  static Item* DirectHit(const platform::Camera& camera, platform::Vector2 screenPoint);
  static Item* NearestFootprint(const platform::Camera& camera, platform::Vector2 screenPoint, float paddingPixels);
};
