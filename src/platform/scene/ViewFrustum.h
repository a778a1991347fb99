#pragma once
// The six planes bounding what a camera sees, for cheap "is it in view" checks.
#include "platform/core/math/Math.h"

namespace platform {

class Camera;

class ViewFrustum {
 public:
  explicit ViewFrustum(const Camera& camera);
  // True when a sphere reaches into the view, even partly.
  bool Touches(const Vector3& centre, float radius) const;

 private:
  Vector4 planes_[6];  // unit normals pointing inwards, plus offsets
};

}  // namespace platform
