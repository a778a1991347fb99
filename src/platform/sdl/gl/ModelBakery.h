#pragma once
// Merges the solids of a renderer into one mesh in its object's space, so an
// object of twenty solids is drawn as one instance. Renderers with the same solids
// (every car cloned from one template) share one baked model. Each model has a
// near mesh and, when it has wheels, a far one with coarse wheels, spheres and
// cylinders and a distant one with coarser round solids still and without its
// boxes' smallest faces (see UnitMeshes); each comes whole and without the faces
// that no view from well above can show (see HiddenFaces). Pure data: the drawer
// uploads the meshes to GL when it first draws them.
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/ShapeRenderer.h"
#include "platform/sdl/gl/HiddenFaces.h"
#include "platform/sdl/gl/UnitMeshes.h"

namespace platform {

struct BakedModel {
  std::vector<Shape> shapes;  // what was baked, to tell models with the same hash apart
  // By detail, whole and without the faces hidden from above. Without wheels only
  // the near meshes are baked, and they serve every detail.
  std::array<std::array<MeshData, 2>, 3> meshes;
  struct Wheel {
    Vector4 centre;  // in object space, w = 1
    float across;    // the largest of its sides
  };
  std::vector<Wheel> wheels;
  Vector3 boxMin{0}, boxMax{0};        // the box the solids fill, in object space
  Vector3 sphereCentre{0};             // and a sphere round them (see SphereAround)
  float sphereRadius = 0;

  const MeshData& Mesh(Detail detail, bool fromAbove) const;
};

class ModelBakery {
 public:
  static constexpr int kNoModel = -1;
  // Bounds the memory that towns of ever-new solids take over a long session: once
  // full, renderers are drawn unbaked until the owner calls Clear.
  static constexpr std::size_t kMostModels = 512;
  // The from-above meshes hold every face that some view at least this many
  // degrees above the horizon, from any bearing, can show.
  static constexpr float kLowestElevationDegrees = 30;

  // The baked model of these solids, baked now if new; kNoModel for a renderer
  // better drawn solid by solid (one solid, or solids rewritten every frame).
  int ModelFor(const ShapeRenderer& renderer);
  // The baked model of these solids if there is one, baking nothing.
  int Find(const ShapeRenderer& renderer) const;
  const BakedModel& model(int id) const { return models_[static_cast<std::size_t>(id)]; }
  std::size_t modelCount() const { return models_.size(); }
  bool full() const { return models_.size() >= kMostModels; }
  void Clear();
  // Caps how many new models ModelFor bakes until the next call (unlimited until
  // first called), and stops it baking more once `budget` has gone on baking since
  // this call; the first model always bakes, so every frame makes progress. A
  // renderer whose model must wait is drawn solid by solid.
  void AllowNewModels(int count, std::chrono::microseconds budget = std::chrono::microseconds::max());

  // The solids in one mesh of that detail; with `hidden`, without the faces it
  // finds hidden. Vertices alike are shared.
  static MeshData Bake(const std::vector<Shape>& shapes, Detail detail, const HiddenFaces* hidden = nullptr);
  // The box that the solids' own boxes fill, in object space.
  static void BoxAround(const std::vector<Shape>& shapes, Vector3& min, Vector3& max);
  // A sphere round every solid, in object space, from each solid's own sphere
  // (which does not depend on its rotation).
  static std::pair<Vector3, float> SphereAround(const std::vector<Shape>& shapes);

 private:
  int FindHashed(const std::vector<Shape>& shapes, std::uint64_t hash) const;

  std::vector<BakedModel> models_;
  std::unordered_multimap<std::uint64_t, int> byHash_;
  int newModelsLeft_ = std::numeric_limits<int>::max();
  std::chrono::steady_clock::time_point bakingSince_{};
  std::chrono::microseconds bakingBudget_ = std::chrono::microseconds::max();
};

}  // namespace platform
