/*
 * Resolves a tap in two passes: a physics ray first and, if that yields no Item, a search over the
 * projected boxes of the Items with an active collider. Nothing is kept between calls, so each tap
 * is judged by the current poses.
 */
#include "level/VehiclePicker.h"

#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Camera.h"

Item* VehiclePicker::Pick(const platform::Camera& camera, platform::Vector2 screenPoint, float paddingPixels) {
  if (Item* hit = DirectHit(camera, screenPoint)) return hit;
  return NearestFootprint(camera, screenPoint, paddingPixels);
}

Item* VehiclePicker::DirectHit(const platform::Camera& camera, platform::Vector2 screenPoint) {
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(camera, platform::Vector3(screenPoint, 0), hit)) return nullptr;
  platform::GameObject* object = hit.gameObject();
  // A hit on an object without an Item also gives nullptr, which sends Pick on to the footprint
  // search.
  return object ? object->GetComponent<Item>() : nullptr;
}

Item* VehiclePicker::NearestFootprint(const platform::Camera& camera, platform::Vector2 screenPoint,
                                      float paddingPixels) {
  Item* nearest = nullptr;
  // Starting at the padding makes it the inclusive limit: with 20 pixels a gap of 20 still passes,
  // 20.1 does not.
  float nearestGap = paddingPixels;
  float nearestCentre = std::numeric_limits<float>::infinity();
  for (Item* item : platform::FindObjectsOfType<Item>()) {
    const auto* box = item->GetComponent<platform::BoxCollider>();
    if (!box || !box->isActiveAndEnabled()) continue;
    const platform::ConvexPolygon footprint = Footprint(camera, *box);
    const float gap = footprint.DistanceTo(screenPoint);
    if (gap > nearestGap) continue;
    // Two footprints at the same distance (both under the finger): the one whose middle is nearer.
    const float centre = glm::distance(footprint.Centroid(), screenPoint);
    if (gap < nearestGap || centre < nearestCentre) {
      nearest = item;
      nearestGap = gap;
      nearestCentre = centre;
    }
  }
  return nearest;
}

platform::ConvexPolygon VehiclePicker::Footprint(const platform::Camera& camera, const platform::BoxCollider& box) {
  const platform::Transform& transform = box.transform();
  std::vector<platform::Vector2> corners;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner choose the sign on x, y and z: corner 5 gives (0.5, -0.5, 0.5).
    const platform::Vector3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
    const platform::Vector3 screen = camera.WorldToScreenPoint(transform.TransformPoint(box.center + box.size * sign));
    // A corner at or behind the camera plane has no usable screen position, so the whole box is
    // given up; the negated test rejects NaN too.
    if (!(screen.z > 0)) return {};
    corners.emplace_back(screen.x, screen.y);
  }
  return platform::ConvexPolygon::HullOf(std::move(corners));
}
