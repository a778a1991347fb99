#pragma once
// Ray casts against the box colliders of the loaded scenes (the running scene and
// the objects that survive scene loads). A collider counts when it is enabled and
// its object is active in the hierarchy and not being destroyed. Boxes take the
// full world pose of their object: position, rotation and scale through every parent.
// A ray that starts inside a box does not hit that box. Main thread, any phase.
// Casts go through a uniform grid over the colliders (ColliderGrid), brought up
// to what came, went and moved since the last cast, so they cost by the
// colliders near the ray and by what changed, not by the size of the scene. A
// collider's center and size count from when it came or its object (or a
// parent) last moved, turned or scaled.
#include <limits>

#include "platform/scene/Camera.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest collider along the ray within maxDistance (world units); fills
  // `hit` and returns true, or returns false and leaves `hit` alone. The ray's
  // direction need not be unit length. Triggers are hit unless hitTriggers is false.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, bool hitTriggers = true);
  // The same cast, testing every collider instead of those a spatial grid
  // finds near the ray: what the grid is checked against.
  static bool RaycastEveryCollider(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                                   bool hitTriggers = true);
  // The ray from the camera through a screen point (pixels, y up).
  static bool Raycast(const Camera& camera, const Vector3& screenPoint, RaycastHit& hit,
                      float maxDistance = kInfinity, bool hitTriggers = true);
};

}  // namespace platform
