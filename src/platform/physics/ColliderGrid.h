#pragma once
// A uniform grid over the ground plane holding the box colliders of one scene,
// so that a ray cast tests only the colliders near its course instead of all.
// Each collider is filed under every cell its bounding circle (about its
// object's origin, wide enough for any rotation) touches. Update brings the
// grid up to the colliders as they stand: after objects or components came or
// went every collider is filed anew; otherwise only the colliders on objects
// that moved (the scene lists them), and under them, are looked at, so a cast
// costs by the colliders near the ray and those that moved, not by the scene.
// A collider's center and size are read when it is filed: a change to them
// alone reaches the grid with the next move of its object (or a parent's).
// Colliders whose bounds are not finite or span very many cells are kept
// aside and offered to every ray.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math/Math.h"
#include "platform/scene/Camera.h"

namespace platform {

class BoxCollider;
class GameObject;
class Scene;

class ColliderGrid {
 public:
  explicit ColliderGrid(float cellSize = 8.0f) : cellSize_(cellSize) {}

  // The grid takes the scene's list of moved objects (Scene::TakeMovedObjects):
  // one grid per scene.
  void Update(Scene& scene);
  // Indices into colliders() of those the ray may enter within `maxDistance`
  // (the ray's direction of unit length), ascending.
  const std::vector<int>& Candidates(const Ray& ray, float maxDistance);
  // The scene's colliders as of the last Update, in the order ray casts break ties by.
  const std::vector<BoxCollider*>& colliders() const { return colliders_; }

 private:
  struct CellRange {
    int minX = 0, minZ = 0, maxX = -1, maxZ = -1;  // empty: kept aside
    bool operator==(const CellRange&) const = default;
  };
  struct Bound {
    float minX, minZ, maxX, maxZ;
  };

  static std::uint64_t Key(int column, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) | static_cast<std::uint32_t>(row);
  }
  Bound BoundOf(const BoxCollider& collider) const;
  CellRange RangeOf(const Bound& bound) const;
  void File(int index, const CellRange& range);
  void Unfile(int index, const CellRange& range);
  void FileAnew(Scene& scene);
  void Refile(std::size_t index);
  void RefileUnder(const GameObject& object);
  void Grow(const Bound& bound);
  void VisitCellsAlong(const Ray& ray, float from, float to);

  float cellSize_;
  const Scene* scene_ = nullptr;
  std::uint64_t structureVersion_ = 0;  // of the scene when its colliders were listed
  std::vector<BoxCollider*> colliders_;
  // Where each object's run of colliders starts in colliders_, and how long it is.
  std::unordered_map<const GameObject*, std::pair<std::uint32_t, std::uint32_t>> byObject_;
  std::vector<CellRange> ranges_;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
  std::vector<int> aside_;
  Bound extent_{0, 0, -1, -1};  // of every filed collider; empty when none
  std::vector<int> candidates_;
};

}  // namespace platform
