/*
 * Fades an object's shapes while it stands between the main camera and a vehicle, and brings them
 * back afterwards. Start encloses the shapes in a local box. Each Update projects that box to a
 * screen rectangle with a depth range and compares it with those of the active vehicles'
 * colliders. The vehicles' side sits in one static view that the instances share within a frame,
 * so each object adds only its own projection.
 */
#include "level/SeeThrough.h"

#include <algorithm>
#include <array>
#include <limits>

#include "level/Vehicle.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"

namespace {

using Footprint = SeeThrough::Footprint;

// The camera as this frame sees it, worked out once for every occluder.
struct FrameView {
  platform::Matrix4 viewProjection{1};
  platform::Vector3 eye{0, 0, 0};
  platform::Vector3 forward{0, 0, 1};
  std::vector<Footprint> vehicles;
};

Footprint Project(const FrameView& view, const std::array<platform::Vector3, 8>& corners) {
  constexpr float kFar = std::numeric_limits<float>::max();
  float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
  // Starts inverted, so the first corner sets both ends of the depth range.
  Footprint footprint{{}, kFar, -kFar};
  for (const platform::Vector3& corner : corners) {
    const platform::Vector4 clip = view.viewProjection * platform::Vector4(corner, 1);
    const float depth = glm::dot(corner - view.eye, view.forward);
    // Corners behind the camera spread without bound: such a box may cover anything.
    const float w = std::max(clip.w, 1e-4f);
    minX = std::min(minX, clip.x / w), maxX = std::max(maxX, clip.x / w);
    minY = std::min(minY, clip.y / w), maxY = std::max(maxY, clip.y / w);
    footprint.nearest = std::min(footprint.nearest, depth);
    footprint.farthest = std::max(footprint.farthest, depth);
  }
  footprint.screen = platform::Rect{minX, minY, maxX - minX, maxY - minY};  // in clip units: -1..1 across
  return footprint;
}

std::array<platform::Vector3, 8> WorldCorners(const platform::Transform& transform, platform::Vector3 low,
                                              platform::Vector3 high) {
  const platform::Matrix4 toWorld = transform.localToWorldMatrix();
  std::array<platform::Vector3, 8> corners;
  // The three bits of the index pick high or low per axis: corner 5 (binary 101) takes high x, low
  // y and high z.
  for (int corner = 0; corner < 8; ++corner)
    corners[static_cast<std::size_t>(corner)] = platform::Vector3(
        toWorld * platform::Vector4(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z, 1));
  return corners;
}

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

const FrameView& ViewOf(const platform::Camera& camera) {
  static FrameView view;
  static std::int64_t frame = -1;
  static const platform::Camera* seenBy = nullptr;
  // The first caller in a frame rebuilds the view and later ones reuse it, so a vehicle that moves
  // in between still counts where it stood.
  if (frame == platform::Time::frameCount() && seenBy == &camera) return view;
  frame = platform::Time::frameCount();
  seenBy = &camera;
  view.viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  view.eye = camera.transform().position();
  view.forward = camera.transform().forward();
  // Matrix, eye and forward are set by now, as Project reads them from this same view for each
  // vehicle.
  view.vehicles.clear();
  for (Vehicle* vehicle : platform::FindObjectsOfType<Vehicle>()) {
    const auto* box = vehicle->GetComponent<platform::BoxCollider>();
    if (!box || !vehicle->gameObject().activeInHierarchy()) continue;
    const platform::Vector3 half = box->size * 0.5f;
    view.vehicles.push_back(Project(view, WorldCorners(vehicle->transform(), box->center - half, box->center + half)));
  }
  return view;
}

}  // namespace

void SeeThrough::Start() {
  const auto* renderer = GetComponent<platform::ShapeRenderer>();
  if (!renderer || renderer->shapes.empty()) return;
  localMin_ = platform::Vector3(std::numeric_limits<float>::max());
  localMax_ = platform::Vector3(std::numeric_limits<float>::lowest());
  for (const platform::Shape& shape : renderer->shapes) {
    // A rotated solid stays inside the sphere round its box.
    const float reach = glm::length(shape.size) * 0.5f;
    // The reach is half the box's diagonal on every axis: a size of (2, 2, 1) has a diagonal of 3,
    // so the bounds go 1.5 each way from the shape's centre.
    localMin_ = glm::min(localMin_, shape.center - platform::Vector3(reach));
    localMax_ = glm::max(localMax_, shape.center + platform::Vector3(reach));
  }
}

bool SeeThrough::CoversAnyVehicle() {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera || localMin_.x > localMax_.x) return false;
  // Buildings and trees stand still: their corners are worked out again only when the object moves.
  const platform::Vector3 position = transform().position();
  if (!cornersKnown_ || position != cornersAt_) {
    corners_ = WorldCorners(transform(), localMin_, localMax_);
    cornersAt_ = position;
    cornersKnown_ = true;
  }
  const FrameView& view = ViewOf(*camera);
  const Footprint own = Project(view, corners_);
  // Being partly in front is enough: an object from depth 10 on counts against a vehicle spanning
  // 9 to 12, one from 12 on does not.
  for (const Footprint& vehicle : view.vehicles)
    if (own.nearest < vehicle.farthest && Overlap(own.screen, vehicle.screen)) return true;
  return false;
}

void SeeThrough::Update() {
  auto* renderer = GetComponent<platform::ShapeRenderer>();
  if (!renderer) return;
  covers_ = CoversAnyVehicle();
  const float target = covers_ ? fadedOpacity : 1.0f;
  // Real time: a paused game still shows what it hides.
  const float step = (1.0f - fadedOpacity) * platform::Time::unscaledDeltaTime() / std::max(fadeSeconds, 1e-3f);
  // Moves by one step and stops at the target, so it cannot overshoot. With fadedOpacity 0.4,
  // fadeSeconds 0.5 and a frame of 0.1 s the step is 0.12, and a full fade takes five frames. A
  // target that flips midway turns the fade round from the current opacity.
  renderer->opacity = renderer->opacity < target ? std::min(target, renderer->opacity + step)
                                                 : std::max(target, renderer->opacity - step);
}
