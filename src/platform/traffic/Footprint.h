#pragma once
// The ground outline of a vehicle's body: an oriented box seen from above.
// x east, z north; yaw in radians, 0 facing +z, as the scene's rotations.
#include "platform/core/math/Math.h"

namespace platform {

class GameObject;

class Footprint {
 public:
  float x = 0, z = 0;
  float yaw = 0;
  float halfLength = 0.5f;  // along the facing
  float halfWidth = 0.5f;

  // From the object's BoxCollider and world pose; a 1 x 1 box without one.
  static Footprint Of(const GameObject& object);

  // True when the two boxes share area (touching edges do not count).
  bool Overlaps(const Footprint& other) const;
  // The widest gap between the two boxes along their four axes: positive when
  // apart (at most their distance), negative when they overlap.
  float Separation(const Footprint& other) const;
  // Radius of the circle around the box: a cheap first test.
  float BoundingRadius() const;
  // The same box with `margin` more on every side.
  Footprint Grown(float margin) const;

  // Where the box's centre lies from an origin on the object (a vehicle's rear
  // axle, say), along the facing and to the right of it.
  struct Offset {
    float forward = 0, right = 0;
  };
  Offset OffsetFrom(float originX, float originZ) const;
  // The box with the origin at x, z and facing `heading`.
  Footprint PlacedAt(const Offset& offset, float x, float z, float heading) const;
};

}  // namespace platform
