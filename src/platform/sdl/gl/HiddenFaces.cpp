#include "platform/sdl/gl/HiddenFaces.h"

#include <glm/gtc/constants.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/sdl/gl/UnitMeshes.h"

namespace platform {

namespace {

// The views tried: every 10 degrees of elevation and 15 of bearing, and straight down.
constexpr float kElevationStep = 10;
constexpr int kBearings = 24;
// Points tried on a triangle: a grid whose cells are at most this long (object
// units), at most this many cells along an edge.
constexpr float kSampleSpacing = 0.2f;
constexpr int kMostSamplesPerEdge = 12;
// A covering solid counts a little smaller than its mesh (a round solid's sides
// lie inside the round), so that a face touching it, or a ray grazing it, stays shown.
constexpr float kBoxHalf = 0.5f - 1e-4f;
constexpr float kRoundRadius = 0.46f;  // inside the 8-sided far wheel, the coarsest round mesh
constexpr float kLift = 1e-4f;         // rays start this far off the face

// Whether the ray from `o` along `v` passes through the box from `low` to `high`.
bool RayCrossesBox(const Vector3& o, const Vector3& v, const Vector3& low, const Vector3& high) {
  float enter = 0, leave = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(v[axis]) < 1e-12f) {
      if (o[axis] < low[axis] || o[axis] > high[axis]) return false;
      continue;
    }
    const float a = (low[axis] - o[axis]) / v[axis], b = (high[axis] - o[axis]) / v[axis];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  return enter <= leave;
}

struct Span {
  float enter = std::numeric_limits<float>::lowest();
  float leave = std::numeric_limits<float>::max();
  void Clip(float a, float b) {
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  bool CrossesAhead() const { return enter < leave && leave > 0; }
};

// Clips the ray o + t v to |o[axis] + t v[axis]| <= half; false if it misses.
bool ClipSlab(Span& span, const Vector3& o, const Vector3& v, int axis, float half) {
  if (std::fabs(v[axis]) < 1e-12f) return std::fabs(o[axis]) <= half;
  span.Clip((-half - o[axis]) / v[axis], (half - o[axis]) / v[axis]);
  return true;
}

// Clips the ray to the inside of the round of `radius` about `axis`; false if it misses.
bool ClipRound(Span& span, const Vector3& o, const Vector3& v, int axis, float radius) {
  const int u = (axis + 1) % 3, w = (axis + 2) % 3;
  const float a = v[u] * v[u] + v[w] * v[w];
  const float c = o[u] * o[u] + o[w] * o[w] - radius * radius;
  if (a < 1e-12f) return c <= 0;
  const float b = 2 * (o[u] * v[u] + o[w] * v[w]);
  const float discriminant = b * b - 4 * a * c;
  if (discriminant <= 0) return false;
  const float root = std::sqrt(discriminant);
  span.Clip((-b - root) / (2 * a), (-b + root) / (2 * a));
  return true;
}

bool RayCrossesUnitSolid(Shape::Kind kind, const Vector3& o, const Vector3& v) {
  Span span;
  switch (kind) {
    case Shape::Kind::Box:
      for (int axis = 0; axis < 3; ++axis)
        if (!ClipSlab(span, o, v, axis, kBoxHalf)) return false;
      return span.CrossesAhead();
    case Shape::Kind::Cylinder:
      return ClipSlab(span, o, v, 1, kBoxHalf) && ClipRound(span, o, v, 1, kRoundRadius) && span.CrossesAhead();
    case Shape::Kind::Wheel:
      return ClipSlab(span, o, v, 0, kBoxHalf) && ClipRound(span, o, v, 0, kRoundRadius) && span.CrossesAhead();
    case Shape::Kind::Sphere: {
      const float b = 2 * glm::dot(o, v), a = glm::dot(v, v), c = glm::dot(o, o) - kRoundRadius * kRoundRadius;
      const float discriminant = b * b - 4 * a * c;
      if (discriminant <= 0) return false;
      const float root = std::sqrt(discriminant);
      span.Clip((-b - root) / (2 * a), (-b + root) / (2 * a));
      return span.CrossesAhead();
    }
    case Shape::Kind::Cone: return false;  // too pointed to count on: covers nothing
  }
  return false;
}

}  // namespace

HiddenFaces::HiddenFaces(const std::vector<Shape>& shapes, float lowestElevationDegrees)
    : lowestSin_(std::sin(glm::radians(lowestElevationDegrees))),
      lowestCos_(std::cos(glm::radians(lowestElevationDegrees))) {
  for (const Shape& shape : shapes) {
    Solid solid{shape.kind, glm::inverse(UnitMeshes::ToObject(shape)), Vector3(0), Vector3(0)};
    UnitMeshes::BoxOf(shape, solid.low, solid.high);
    solids_.push_back(solid);
  }
  for (float elevation = lowestElevationDegrees; elevation < 90; elevation += kElevationStep)
    for (int bearing = 0; bearing < kBearings; ++bearing) {
      const float up = glm::radians(elevation), around = glm::two_pi<float>() * static_cast<float>(bearing) / kBearings;
      towardsEye_.emplace_back(std::cos(up) * std::cos(around), std::sin(up), std::cos(up) * std::sin(around));
    }
  towardsEye_.emplace_back(0, 1, 0);
}

// The view that a face turns to most is the one nearest its normal's own elevation.
bool HiddenFaces::TurnedAwayFromEveryView(const Vector3& normal) const {
  const float level = std::sqrt(normal.x * normal.x + normal.z * normal.z);
  if (normal.y >= lowestSin_ * glm::length(normal)) return false;
  return normal.y * lowestSin_ + level * lowestCos_ <= 0;
}

bool HiddenFaces::Covered(std::size_t solid, const Vector3& from, const Vector3& towardsEye) const {
  for (std::size_t other = 0; other < solids_.size(); ++other) {
    if (other == solid) continue;  // a solid is convex: no face of it covers another
    const Solid& cover = solids_[other];
    if (!RayCrossesBox(from, towardsEye, cover.low, cover.high)) continue;
    if (RayCrossesUnitSolid(cover.kind, Vector3(cover.toUnit * Vector4(from, 1)), Vector3(cover.toUnit * Vector4(towardsEye, 0))))
      return true;
  }
  return false;
}

bool HiddenFaces::Hidden(std::size_t solid, const Vector3& a, const Vector3& b, const Vector3& c) const {
  const Vector3 facing = glm::cross(b - a, c - a);
  if (glm::length(facing) < 1e-12f) return false;
  const Vector3 normal = glm::normalize(facing);
  if (TurnedAwayFromEveryView(normal)) return true;
  if (solids_.size() > kMostSolidsSearched) return false;
  const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
  const int cells = std::clamp(static_cast<int>(std::ceil(longest / kSampleSpacing)), 1, kMostSamplesPerEdge);
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; i + j <= cells; ++j) {
      const float u = static_cast<float>(i) / static_cast<float>(cells), v = static_cast<float>(j) / static_cast<float>(cells);
      if (!CoveredFromEveryView(solid, a + u * (b - a) + v * (c - a), normal)) return false;
    }
  return true;
}

// Neighbouring triangles of one flat face share their corners, and what a point
// shows depends only on which views its face is turned to: each is tried once.
bool HiddenFaces::CoveredFromEveryView(std::size_t solid, const Vector3& point, const Vector3& normal) const {
  std::string key(sizeof solid + 6 * sizeof(float), '\0');
  std::memcpy(key.data(), &solid, sizeof solid);
  std::memcpy(key.data() + sizeof solid, &point, 3 * sizeof(float));
  std::memcpy(key.data() + sizeof solid + 3 * sizeof(float), &normal, 3 * sizeof(float));
  if (const auto known = coveredAt_.find(key); known != coveredAt_.end()) return known->second;
  bool covered = true;
  for (const Vector3& towardsEye : towardsEye_) {
    if (glm::dot(normal, towardsEye) <= 0) continue;  // the face is turned away from this view
    if (!Covered(solid, point + kLift * normal, towardsEye)) {
      covered = false;
      break;
    }
  }
  coveredAt_.emplace(std::move(key), covered);
  return covered;
}

}  // namespace platform
