/*
 * Fades scenery that covers vehicles, in three stages driven by Tick. Scan runs once per scene and
 * keeps a box for each fade group in its object's own space; TestOcclusion projects those boxes
 * and the vehicles' at intervals and sets each occluder's covers flag; StepOpacities moves the
 * opacities towards what the flags ask for, every frame. The flags are the only link between the
 * last two, so fading stays smooth between tests.
 */
#include "level/OccluderFader.h"

#include <algorithm>
#include <array>
#include <limits>

#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"

namespace {

using platform::Vector3;
using Footprint = OccluderFader::Footprint;

constexpr int kCells = 8;  // the screen's grid is kCells x kCells
constexpr float kFar = std::numeric_limits<float>::max();

struct View {
  platform::Matrix4 viewProjection{1};
  Vector3 eye{0};
  Vector3 forward{0, 0, 1};
};

// The three low bits of the corner number pick high or low per axis: corner 5, binary 101, is high
// x, low y, high z. Depth is measured along the view direction, not as distance from the eye, and
// is negative behind the camera.
Footprint Project(const View& view, const platform::Matrix4& toWorld, Vector3 low, Vector3 high) {
  float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
  Footprint footprint{{}, kFar, -kFar};
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
    const platform::Vector4 world = toWorld * platform::Vector4(local, 1);
    const platform::Vector4 clip = view.viewProjection * world;
    // A corner behind the camera spreads without bound: such a box may cover anything.
    const float w = std::max(clip.w, 1e-4f);
    minX = std::min(minX, clip.x / w), maxX = std::max(maxX, clip.x / w);
    minY = std::min(minY, clip.y / w), maxY = std::max(maxY, clip.y / w);
    const float depth = glm::dot(Vector3(world) - view.eye, view.forward);
    footprint.nearest = std::min(footprint.nearest, depth);
    footprint.farthest = std::max(footprint.farthest, depth);
  }
  footprint.screen = platform::Rect{minX, minY, maxX - minX, maxY - minY};
  return footprint;
}

bool OnScreen(const platform::Rect& r) { return r.x < 1 && r.y < 1 && r.x + r.width > -1 && r.y + r.height > -1; }

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Maps -1..1 to cells 0..7: 0 gives 1 * 0.5 * 8 = 4, and 1 gives 8, clamped to 7. Positions off
// the screen fall into the border cells.
int Cell(float clip) { return std::clamp(static_cast<int>((clip + 1) * 0.5f * kCells), 0, kCells - 1); }

// Vehicles' footprints filed under every screen cell their rectangle touches.
class ScreenGrid {
 public:
  void Add(const Footprint& footprint) {
    const int index = static_cast<int>(footprints_.size());
    footprints_.push_back(footprint);
    ForCells(footprint.screen, [&](std::vector<int>& cell) { cell.push_back(index); });
  }
  bool Covers(const Footprint& occluder) {
    bool covers = false;
    ForCells(occluder.screen, [&](std::vector<int>& cell) {
      for (int index : cell) {
        const Footprint& vehicle = footprints_[static_cast<std::size_t>(index)];
        // Sharing a cell only makes a vehicle a candidate, so the rectangles are compared exactly.
        // One filed under several cells may be tested repeatedly, which cannot change the result.
        covers = covers || (occluder.nearest < vehicle.farthest && Overlap(occluder.screen, vehicle.screen));
      }
    });
    return covers;
  }

 private:
  template <typename Visit>
  void ForCells(const platform::Rect& r, Visit visit) {
    for (int y = Cell(r.y); y <= Cell(r.y + r.height); ++y)
      for (int x = Cell(r.x); x <= Cell(r.x + r.width); ++x) visit(cells_[static_cast<std::size_t>(y * kCells + x)]);
  }
  std::vector<Footprint> footprints_;
  std::array<std::vector<int>, kCells * kCells> cells_;
};

}  // namespace

void OccluderFader::Tick() {
  if (!engine_.hasScene()) return;
  // Fade groups added after this scan stay unknown until the scene unloads and scanned_ is reset.
  if (!scanned_) Scan();
  if (occluders_.empty()) return;
  const float seconds = platform::Time::unscaledDeltaTime();  // a paused game still shows what it hides
  sinceTest_ += seconds;
  const platform::Camera* camera = platform::Camera::main();
  // sinceTest_ starts at kCheckSeconds, so the first frame with a camera tests at once. Without a
  // camera the flags keep their last values.
  if (camera && sinceTest_ >= kCheckSeconds) {
    sinceTest_ = 0;
    TestOcclusion(*camera);
  }
  StepOpacities(seconds);
}

int OccluderFader::coveringCount() const {
  return static_cast<int>(std::count_if(occluders_.begin(), occluders_.end(), [](const Occluder& o) { return o.covers; }));
}

void OccluderFader::Scan() {
  scanned_ = true;
  for (platform::ShapeRenderer* renderer : engine_.activeScene().FindObjectsOfType<platform::ShapeRenderer>()) {
    const int shapeCount = static_cast<int>(renderer->shapes.size());
    for (std::size_t group = 0; group < renderer->fadeGroups.size(); ++group) {
      const platform::FadeGroup& fade = renderer->fadeGroups[group];
      Vector3 low(kFar), high(-kFar);
      // The group's range is cut to the shapes that exist, so a range reaching past the list
      // cannot index outside it.
      for (int index = std::max(fade.first, 0); index < std::min(fade.first + fade.count, shapeCount); ++index) {
        const platform::Shape& shape = renderer->shapes[static_cast<std::size_t>(index)];
        for (int corner = 0; corner < 8; ++corner) {
          const Vector3 unit(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
          const Vector3 point = shape.center + shape.rotation * (shape.size * unit);
          low = glm::min(low, point);
          high = glm::max(high, point);
        }
      }
      // A group without shapes still has low at kFar and high at -kFar, fails this test and is not
      // kept.
      if (low.x <= high.x) occluders_.push_back({renderer, group, low, high});
    }
  }
}

void OccluderFader::TestOcclusion(const platform::Camera& camera) {
  const View view{camera.ProjectionMatrix() * camera.ViewMatrix(), camera.transform().position(),
                  camera.transform().forward()};
  ScreenGrid grid;
  if (const auto* game = engine_.activeScene().FindObjectOfType<GameManager>())
    for (const platform::Ref<Item>& item : game->vehicle_List) {
      if (!item || !item->gameObject().activeInHierarchy()) continue;
      const auto* box = item->GetComponent<platform::BoxCollider>();
      if (!box) continue;
      const Vector3 half = box->size * 0.5f;
      const Footprint footprint =
          Project(view, item->transform().localToWorldMatrix(), box->center - half, box->center + half);
      // Off-screen vehicles are dropped here; filed under a border cell, they could fade an
      // occluder that reaches past the screen's edge.
      if (OnScreen(footprint.screen)) grid.Add(footprint);
    }
  for (Occluder& occluder : occluders_) {
    // Cleared before the checks below, so an occluder whose renderer is gone or inactive does not
    // keep an old flag.
    occluder.covers = false;
    const platform::ShapeRenderer* renderer = occluder.renderer.get();
    if (!renderer || !renderer->gameObject().activeInHierarchy()) continue;
    const Footprint own = Project(view, renderer->transform().localToWorldMatrix(), occluder.low, occluder.high);
    occluder.covers = OnScreen(own.screen) && grid.Covers(own);
  }
}

void OccluderFader::StepOpacities(float seconds) {
  // The whole way, 1 - 0.25 = 0.75, takes 0.25 seconds: a frame of 1/60 second steps 0.05, so
  // fading takes 15 frames. The min and max below stop it exactly at the target.
  const float step = (1.0f - kFadedOpacity) * seconds / kFadeSeconds;
  for (const Occluder& occluder : occluders_) {
    platform::FadeGroup* group = GroupOf(occluder);
    if (!group) continue;
    const float target = occluder.covers ? kFadedOpacity : 1.0f;
    group->opacity = group->opacity < target ? std::min(target, group->opacity + step)
                                             : std::max(target, group->opacity - step);
  }
}

// Looks the group up by index on each call, since the renderer may be gone or its list shorter
// than at the scan. The pointer holds only while fadeGroups is unchanged.
platform::FadeGroup* OccluderFader::GroupOf(const Occluder& occluder) {
  platform::ShapeRenderer* renderer = occluder.renderer.get();
  if (!renderer || occluder.group >= renderer->fadeGroups.size()) return nullptr;
  return &renderer->fadeGroups[occluder.group];
}
