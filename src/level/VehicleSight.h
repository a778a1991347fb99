#pragma once
// What the camera sees of the vehicles: how many stand in view, and how many of
// those an opaque building, tree or balloon hides. A vehicle counts as hidden
// when a sight line from the camera to any of nine points on its roof passes
// through a solid of a fade group drawn at least half opaque; each solid is taken
// as its box, so the count errs on the side of hidden.
#include "platform/core/math/Math.h"

class GameManager;

namespace platform {
class Camera;
class Scene;
}  // namespace platform

class VehicleSight {
 public:
  struct Counts {
    int inView = 0;
    int hidden = 0;
  };
  // `everyOccluderOpaque` judges as if nothing had faded: what the town would hide.
  static Counts Count(platform::Scene& scene, const GameManager& game, const platform::Camera& camera,
                      bool everyOccluderOpaque = false);
};
