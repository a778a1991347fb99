#pragma once
// A convex polygon in the plane, such as a box seen through a camera: the hull
// of its projected corners. Corners run counter-clockwise.
#include <vector>

#include "platform/core/math/Math.h"

namespace platform {

class ConvexPolygon {
 public:
  // The convex hull of any points (duplicates and inner points are dropped).
  static ConvexPolygon HullOf(std::vector<Vector2> points);

  // 0 inside or on an edge, else the distance to the nearest edge or corner.
  // An empty polygon is infinitely far from everything.
  float DistanceTo(Vector2 point) const;
  Vector2 Centroid() const;
  const std::vector<Vector2>& corners() const { return corners_; }

 private:
  std::vector<Vector2> corners_;
};

}  // namespace platform
