#pragma once
// Fades a building, tree or balloon to see-through while it stands between the
// camera and a vehicle, and back once nothing is behind it, so no vehicle on a
// road or a bay is ever hidden.
//
// The town stays batched: an occluder is a fade group of a block's renderer.
// A few times a second every group's box is projected to the screen and tested
// against the vehicles' projected boxes through a coarse grid of screen cells;
// "between" means the rectangles overlap and the group's nearest point is nearer
// the camera than the vehicle's farthest. Boxes err on the side of fading. In
// between, each frame only steps the opacities towards their targets.
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/math/Math.h"
#include "platform/core/math/Rect.h"

#include "platform/scene/ShapeRenderer.h"

namespace platform {
class Engine;
class Camera;
}  // namespace platform

class OccluderFader : public platform::FrameSystem {
 public:
  static constexpr float kFadedOpacity = 0.25f;
  static constexpr float kFadeSeconds = 0.25f;   // from opaque to faded, and back
  static constexpr float kCheckSeconds = 0.15f;  // between two occlusion tests

  explicit OccluderFader(platform::Engine& engine) : engine_(engine) {}

  void Tick() override;
  void OnSceneUnloading() override { occluders_.clear(), scanned_ = false; }

  // How many fade groups cover a vehicle as of the last test.
  int coveringCount() const;

  // A screen rectangle (in -1..1 across) and how far from the camera its box reaches.
  struct Footprint {
    platform::Rect screen;
    float nearest = 0;
    float farthest = 0;
  };

 private:
  struct Occluder {
    platform::Ref<platform::ShapeRenderer> renderer;  // tests false once its object is gone
    std::size_t group;
    platform::Vector3 low, high;  // the group's box in its object's space
    bool covers = false;
  };

  void Scan();
  void TestOcclusion(const platform::Camera& camera);
  void StepOpacities(float seconds);
  static platform::FadeGroup* GroupOf(const Occluder& occluder);

  platform::Engine& engine_;
  std::vector<Occluder> occluders_;
  bool scanned_ = false;
  float sinceTest_ = kCheckSeconds;
};
