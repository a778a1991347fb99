/*
 * Gathers the solids that count once, as inverse box matrices, then tests sight lines from the
 * camera to each visible vehicle's roof against them. Mapping a line into a solid's own space
 * turns a rotated, scaled box into a unit cube, so one axis-aligned test serves them all. The work
 * grows with vehicles times roof points times solids.
 */
#include "level/VehicleSight.h"

#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"

namespace {

using platform::Matrix4;
using platform::Vector3;

constexpr float kOpaqueEnough = 0.5f;

// The world-to-unit-box matrices of every solid of the fade groups that count.
std::vector<Matrix4> OpaqueSolids(platform::Scene& scene, bool everyOccluderOpaque) {
  std::vector<Matrix4> solids;
  for (const platform::ShapeRenderer* renderer : scene.FindObjectsOfType<platform::ShapeRenderer>()) {
    if (!renderer->gameObject().activeInHierarchy()) continue;
    const Matrix4 toWorld = renderer->transform().localToWorldMatrix();
    const int shapeCount = static_cast<int>(renderer->shapes.size());
    for (const platform::FadeGroup& group : renderer->fadeGroups) {
      if (!everyOccluderOpaque && group.opacity < kOpaqueEnough) continue;
      // The group's range is clamped to the shapes that exist: first 3 and count 5 with 6 shapes
      // visits 3, 4 and 5.
      for (int index = std::max(group.first, 0); index < std::min(group.first + group.count, shapeCount); ++index) {
        const platform::Shape& shape = renderer->shapes[static_cast<std::size_t>(index)];
        // Applied right to left: the unit cube is scaled, rotated, moved to the shape's centre and
        // then taken into the world. Another order would distort or misplace the box.
        const Matrix4 boxToWorld = toWorld * glm::translate(Matrix4(1), shape.center) * glm::mat4_cast(shape.rotation) *
                                   glm::scale(Matrix4(1), shape.size);
        solids.push_back(glm::inverse(boxToWorld));
      }
    }
  }
  return solids;
}

// Whether the segment from `from` to `to` passes through the unit box round the origin.
bool SegmentHitsUnitBox(const Matrix4& toBox, Vector3 from, Vector3 to) {
  const Vector3 a(toBox * platform::Vector4(from, 1));
  const Vector3 b(toBox * platform::Vector4(to, 1));
  // Fractions of the segment, 0 at `from` and 1 at `to`. Starting with this range keeps solids
  // beyond either end from counting.
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = b[axis] - a[axis];
    // Parallel to this pair of faces: dividing by d is no use, so the segment must simply lie
    // between them.
    if (std::abs(d) < 1e-7f) {
      if (std::abs(a[axis]) > 0.5f) return false;
      continue;
    }
    // Where the line crosses the two faces: from -1 to 1 on this axis gives 0.25 and 0.75. Running
    // the other way swaps them, hence the reordering.
    float t0 = (-0.5f - a[axis]) / d, t1 = (0.5f - a[axis]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0), leave = std::min(leave, t1);
    // The stretches inside each pair of faces no longer share a point, so the box is missed.
    if (enter > leave) return false;
  }
  return true;
}

bool InView(const platform::Camera& camera, const Vector3& point) {
  const Vector3 screen = camera.WorldToScreenPoint(point);
  const platform::Vector2 size = platform::Camera::ScreenSize();
  return screen.z > 0 && screen.x >= 0 && screen.y >= 0 && screen.x <= size.x && screen.y <= size.y;
}

}  // namespace

VehicleSight::Counts VehicleSight::Count(platform::Scene& scene, const GameManager& game,
                                         const platform::Camera& camera, bool everyOccluderOpaque) {
  const std::vector<Matrix4> solids = OpaqueSolids(scene, everyOccluderOpaque);
  const Vector3 eye = camera.transform().position();
  Counts counts;
  for (const platform::Ref<Item>& item : game.vehicle_List) {
    if (!item || !item->gameObject().activeInHierarchy()) continue;
    const auto* box = item->GetComponent<platform::BoxCollider>();
    if (!box) continue;
    const platform::Transform& body = item->transform();
    // The middle of the roof alone decides whether the vehicle counts as in view.
    if (!InView(camera, body.TransformPoint(box->center + Vector3(0, box->size.y / 2, 0)))) continue;
    ++counts.inView;
    bool hidden = false;
    for (float x : {-0.4f, 0.0f, 0.4f})
      for (float z : {-0.4f, 0.0f, 0.4f}) {
        // The factors are shares of the full box size: 0.5 is the top face, and 0.4 stays a tenth
        // of the size inside the edge.
        const Vector3 roof = body.TransformPoint(box->center + box->size * Vector3(x, 0.5f, z));
        if (!InView(camera, roof)) continue;  // what is off the screen hides nothing
        hidden = hidden || std::any_of(solids.begin(), solids.end(),
                                       [&](const Matrix4& solid) { return SegmentHitsUnitBox(solid, eye, roof); });
      }
    // Adds 1 at most, however many of the sight lines are blocked.
    counts.hidden += hidden;
  }
  return counts;
}
