#pragma once
// A uniform grid over the ground plane holding the box colliders of one scene,
// so that a ray cast tests only the colliders near its course instead of all.
// Each collider is filed under every cell its bounding circle (about its
// object's origin, wide enough for any rotation) touches. Update brings the
// grid up to the colliders as they stand: a collider whose circle moved to other
// cells is filed again, and a changed list of colliders is filed anew.
// Colliders whose bounds are not finite or span very many cells are kept
// aside and offered to every ray.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math/Math.h"
#include "platform/scene/Camera.h"

namespace platform {

class BoxCollider;

class ColliderGrid {
 public:
  explicit ColliderGrid(float cellSize = 8.0f) : cellSize_(cellSize) {}

  // `colliders` in the order ray casts break ties by.
  void Update(const std::vector<BoxCollider*>& colliders);
  // Indices into the last Update's list of the colliders the ray may enter
  // within `maxDistance` (the ray's direction of unit length), ascending.
  const std::vector<int>& Candidates(const Ray& ray, float maxDistance);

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
  void Refile(const std::vector<BoxCollider*>& colliders);
  void VisitCellsAlong(const Ray& ray, float from, float to);

  float cellSize_;
  std::vector<const BoxCollider*> colliders_;
  std::vector<CellRange> ranges_;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
  std::vector<int> aside_;
  Bound extent_{0, 0, -1, -1};  // of every filed collider; empty when none
  std::vector<int> candidates_;
};

}  // namespace platform
