/*
 * Turns an object's pose and collider into a flat oriented box and tests two such boxes against
 * each other by separating axes. Both box tests project the boxes onto the facing and sideways
 * axes of each, which suffices for two rectangles. Moving a box goes in two steps: its centre is
 * first expressed relative to an origin in its own frame, then rebuilt from that offset at a new
 * pose.
 */
#include "platform/traffic/Footprint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace platform {
namespace {

struct Axes {
  float forwardX, forwardZ, rightX, rightZ;
};

Axes AxesOf(float yaw) {
  const float s = std::sin(yaw), c = std::cos(yaw);
  // Yaw 0 gives forward (0, 1) and right (1, 0); a quarter turn gives forward (1, 0) and right (0,
  // -1).
  return {s, c, c, -s};
}

// Half the box's extent along a unit axis.
float Reach(const Footprint& box, const Axes& axes, float axisX, float axisZ) {
  return box.halfLength * std::abs(axes.forwardX * axisX + axes.forwardZ * axisZ) +
         box.halfWidth * std::abs(axes.rightX * axisX + axes.rightZ * axisZ);
}

bool SeparatedAlong(const Footprint& a, const Axes& aAxes, const Footprint& b, const Axes& bAxes, float axisX,
                    float axisZ) {
  const float distance = std::abs((b.x - a.x) * axisX + (b.z - a.z) * axisZ);
  // Equality counts as separated, so boxes that merely touch do not overlap.
  return distance >= Reach(a, aAxes, axisX, axisZ) + Reach(b, bAxes, axisX, axisZ);
}

}  // namespace

Footprint Footprint::Of(const GameObject& object) {
  const Transform& transform = object.transform();
  const Vector3 forward = transform.rotation() * Vector3(0, 0, 1);
  const Vector3 scale = transform.lossyScale();
  Footprint box;
  // Argument order x, z makes this the inverse of AxesOf, where forward is (sin, cos).
  box.yaw = std::atan2(forward.x, forward.z);
  Vector3 centre(0), size(1);
  if (const auto* collider = object.GetComponent<BoxCollider>()) {
    centre = collider->center;
    size = collider->size;
  }
  const Vector3 world = transform.TransformPoint(centre);
  box.x = world.x;
  box.z = world.z;
  // A mirrored object has a negative scale; half extents must stay positive.
  box.halfLength = std::abs(size.z * scale.z) / 2;
  box.halfWidth = std::abs(size.x * scale.x) / 2;
  return box;
}

bool Footprint::Overlaps(const Footprint& other) const {
  const float dx = other.x - x, dz = other.z - z;
  const float reach = BoundingRadius() + other.BoundingRadius();
  // Squared distances spare a root, and the circles enclose the boxes, so this never rejects a
  // real overlap.
  if (dx * dx + dz * dz >= reach * reach) return false;
  const Axes mine = AxesOf(yaw), theirs = AxesOf(other.yaw);
  return !SeparatedAlong(*this, mine, other, theirs, mine.forwardX, mine.forwardZ) &&
         !SeparatedAlong(*this, mine, other, theirs, mine.rightX, mine.rightZ) &&
         !SeparatedAlong(*this, mine, other, theirs, theirs.forwardX, theirs.forwardZ) &&
         !SeparatedAlong(*this, mine, other, theirs, theirs.rightX, theirs.rightZ);
}

float Footprint::Separation(const Footprint& other) const {
  const Axes mine = AxesOf(yaw), theirs = AxesOf(other.yaw);
  float widest = -1e30f;
  for (const auto& [axisX, axisZ] : {std::pair(mine.forwardX, mine.forwardZ), std::pair(mine.rightX, mine.rightZ),
                                     std::pair(theirs.forwardX, theirs.forwardZ), std::pair(theirs.rightX, theirs.rightZ)}) {
    const float distance = std::abs((other.x - x) * axisX + (other.z - z) * axisZ);
    // The largest gap decides, since one separating axis is enough: unit boxes 3 apart in x at yaw
    // 0 give 3 - 0.5 - 0.5 = 2 sideways and -1 forward, so 2.
    widest = std::max(widest, distance - Reach(*this, mine, axisX, axisZ) - Reach(other, theirs, axisX, axisZ));
  }
  return widest;
}

float Footprint::BoundingRadius() const { return std::sqrt(halfLength * halfLength + halfWidth * halfWidth); }

Footprint Footprint::Grown(float margin) const {
  Footprint grown = *this;
  grown.halfLength += margin;
  grown.halfWidth += margin;
  return grown;
}

Footprint::Offset Footprint::OffsetFrom(float originX, float originZ) const {
  const float dx = x - originX, dz = z - originZ, s = std::sin(yaw), c = std::cos(yaw);
  // Dot products with the forward and right axes; PlacedAt undoes them.
  return {dx * s + dz * c, dx * c - dz * s};
}

Footprint Footprint::PlacedAt(const Offset& offset, float px, float pz, float heading) const {
  const float s = std::sin(heading), c = std::cos(heading);
  // Only the half sizes come from this box; its own position and yaw are ignored.
  return Footprint{px + s * offset.forward + c * offset.right, pz + c * offset.forward - s * offset.right, heading,
                   halfLength, halfWidth};
}

}  // namespace platform
