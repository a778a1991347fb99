#pragma once
// A uniform grid over the ground plane holding the box colliders of one scene,
// so that a ray cast tests only the colliders near its course instead of all.
// Each collider is filed under every cell its bounding circle (about its
// object's origin, wide enough for any rotation) touches. Update brings the
// grid up to the colliders as they stand: the colliders of objects that came
// since are filed, those of objects that moved (the scene lists them) and of
// their descendants are filed again, and those that went stay listed as gone
// until the list is made anew (after a component was added in the middle of
// the scene's order, or when the gone ones pile up). A cast thus costs by the
// colliders near the ray and by what changed, not by the scene.
// A collider's center and size are read when it is filed: a change to them
// alone reaches the grid with the next move of its object (or a parent's).
// Colliders whose bounds are not finite or span very many cells are kept
// aside and offered to every ray.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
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
  // Indices of the colliders the ray may enter within `maxDistance` (the ray's
  // direction of unit length), ascending: the order ray casts break ties by.
  const std::vector<int>& Candidates(const Ray& ray, float maxDistance);
  // The collider of a candidate, or nullptr when it has gone or left the scene since it was filed.
  BoxCollider* ColliderAt(int index) const;

 private:
  struct CellRange {
    int minX = 0, minZ = 0, maxX = -1, maxZ = -1;  // empty: kept aside
    bool operator==(const CellRange&) const = default;
  };
  struct Bound {
    float minX, minZ, maxX, maxZ;
    float minY = 0, maxY = 0;  // the height the circle's sphere spans
  };

  static std::uint64_t Key(int column, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) | static_cast<std::uint32_t>(row);
  }
  Bound BoundOf(const BoxCollider& collider) const;
  CellRange RangeOf(const Bound& bound) const;
  void File(int index, const CellRange& range);
  void Unfile(int index, const CellRange& range);
  void FileAnew(Scene& scene);
  void FileCameSince(Scene& scene);
  void Add(BoxCollider& collider);
  void Refile(std::size_t index);
  static void NumbersUnder(const GameObject& object, std::vector<std::uint64_t>& numbers);
  void RefileMoved(std::vector<std::uint64_t>& numbers);
  void Grow(const Bound& bound);
  void VisitCellsAlong(const Ray& ray, float from, float to);

  float cellSize_;
  const Scene* scene_ = nullptr;
  // The scene's, when its colliders were last brought up to date.
  std::uint64_t structureVersion_ = 0, insertionVersion_ = 0, nextObjectNumber_ = 0;
  struct Entry {
    BoxCollider* collider;  // used only while `handle` resolves
    Handle handle;
    std::uint64_t ownerNumber;
  };
  std::vector<Entry> colliders_;  // in the scene's order
  std::size_t filedAnew_ = 0;     // how many there were when the list was last made anew
  std::vector<CellRange> ranges_;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
  std::vector<int> aside_;
  Bound extent_{0, 0, -1, -1};  // of every filed collider, heights too; empty when none
  std::vector<int> candidates_;
  std::vector<std::size_t> refiling_;  // indices, kept for its room
};

}  // namespace platform
