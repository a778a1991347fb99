/*
 * Builds a convex hull from loose points and measures distances to it. DistanceTo relies on the
 * counter-clockwise order HullOf produces, since it takes a negative cross product to mean
 * outside.
 */
#include "platform/core/math/ConvexPolygon.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

// Twice the signed area of the triangle, positive when b lies left of the line from origin through
// a: (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 origin, Vector2 a, Vector2 b) {
  return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

float DistanceToSegment(Vector2 point, Vector2 a, Vector2 b) {
  const Vector2 along = b - a;
  const float lengthSquared = glm::dot(along, along);
  const float t = lengthSquared > 0 ? std::clamp(glm::dot(point - a, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::distance(point, a + along * t);
}

}  // namespace

// Andrew's monotone chain: the lower hull, then the upper, each without its last point.
ConvexPolygon ConvexPolygon::HullOf(std::vector<Vector2> points) {
  std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Needs the sort above, as unique drops only neighbouring duplicates.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  ConvexPolygon polygon;
  if (points.size() < 3) {
    polygon.corners_ = points;
    return polygon;
  }
  std::vector<Vector2> hull(2 * points.size());
  std::size_t k = 0;
  for (const Vector2& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Starts at the last point but one; the bound k + 1 keeps the lower hull from being popped.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper chain ends on the starting point again, so that repeat is cut.
  hull.resize(k - 1);
  polygon.corners_ = std::move(hull);
  return polygon;
}

float ConvexPolygon::DistanceTo(Vector2 point) const {
  const std::size_t n = corners_.size();
  if (n == 0) return std::numeric_limits<float>::infinity();
  if (n == 1) return glm::distance(point, corners_[0]);
  bool inside = n >= 3;
  float nearest = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = corners_[i];
    const Vector2 b = corners_[(i + 1) % n];
    if (Cross(a, b, point) < 0) inside = false;
    nearest = std::min(nearest, DistanceToSegment(point, a, b));
  }
  return inside ? 0.0f : nearest;
}

Vector2 ConvexPolygon::Centroid() const {
  Vector2 sum(0);
  for (const Vector2& corner : corners_) sum += corner;
  // This is the mean of the corners, not the centre of area.
  return corners_.empty() ? sum : sum / static_cast<float>(corners_.size());
}

}  // namespace platform
