#include "platform/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace platform {
namespace {

constexpr float kMargin = 0.01f;     // rounding at cell edges never drops a collider
constexpr int kMostCellsFiled = 4096;  // wider colliders are kept aside

float LargestScale(const Transform& transform) {
  float scale = 1;
  for (const Transform* t = &transform; t; t = t->parent()) {
    const Vector3 s = glm::abs(t->localScale());
    scale *= std::max({s.x, s.y, s.z});
  }
  return scale;
}

}  // namespace

ColliderGrid::Bound ColliderGrid::BoundOf(const BoxCollider& collider) const {
  const Vector3 origin = collider.transform().position();
  const float reach = (glm::length(collider.center) + 0.5f * glm::length(collider.size)) *
                          LargestScale(collider.transform()) + kMargin;
  return {origin.x - reach, origin.z - reach, origin.x + reach, origin.z + reach, origin.y - reach, origin.y + reach};
}

ColliderGrid::CellRange ColliderGrid::RangeOf(const Bound& bound) const {
  const float limit = 1e7f * cellSize_;  // keeps cell numbers well inside int
  for (const float value : {bound.minX, bound.minZ, bound.maxX, bound.maxZ})
    if (!(std::abs(value) < limit)) return {};
  CellRange range{static_cast<int>(std::floor(bound.minX / cellSize_)), static_cast<int>(std::floor(bound.minZ / cellSize_)),
                  static_cast<int>(std::floor(bound.maxX / cellSize_)), static_cast<int>(std::floor(bound.maxZ / cellSize_))};
  const std::int64_t cells = static_cast<std::int64_t>(range.maxX - range.minX + 1) * (range.maxZ - range.minZ + 1);
  return cells > kMostCellsFiled ? CellRange{} : range;
}

void ColliderGrid::File(int index, const CellRange& range) {
  if (range.maxX < range.minX) return aside_.push_back(index);
  for (int row = range.minZ; row <= range.maxZ; ++row)
    for (int column = range.minX; column <= range.maxX; ++column) cells_[Key(column, row)].push_back(index);
}

void ColliderGrid::Unfile(int index, const CellRange& range) {
  const auto drop = [index](std::vector<int>& items) {
    const auto found = std::find(items.begin(), items.end(), index);
    if (found == items.end()) return;
    *found = items.back();
    items.pop_back();
  };
  if (range.maxX < range.minX) return drop(aside_);
  for (int row = range.minZ; row <= range.maxZ; ++row)
    for (int column = range.minX; column <= range.maxX; ++column) drop(cells_[Key(column, row)]);
}

void ColliderGrid::Grow(const Bound& bound) {
  extent_ = extent_.minX <= extent_.maxX
                ? Bound{std::min(extent_.minX, bound.minX), std::min(extent_.minZ, bound.minZ),
                        std::max(extent_.maxX, bound.maxX), std::max(extent_.maxZ, bound.maxZ),
                        std::min(extent_.minY, bound.minY), std::max(extent_.maxY, bound.maxY)}
                : bound;
}

void ColliderGrid::Add(BoxCollider& collider) {
  const auto index = static_cast<std::uint32_t>(colliders_.size());
  const GameObject& owner = collider.gameObject();
  colliders_.push_back({&collider, collider.handle(), owner.number()});
  const Bound bound = BoundOf(collider);
  ranges_.push_back(RangeOf(bound));
  File(static_cast<int>(index), ranges_.back());
  if (ranges_.back().maxX >= ranges_.back().minX) Grow(bound);
}

void ColliderGrid::FileAnew(Scene& scene) {
  scene_ = &scene;
  scene.TakeMovedObjects();  // everything is looked at now
  cells_.clear();
  aside_.clear();
  colliders_.clear();
  ranges_.clear();
  extent_ = {0, 0, -1, -1};
  for (BoxCollider* collider : scene.FindObjectsOfType<BoxCollider>(true)) Add(*collider);
  filedAnew_ = colliders_.size();
}

// Only objects came at the end of the scene's order, components were added to
// the one that was last, and things went: the last one's colliders are listed
// again, after them those of the objects that came.
void ColliderGrid::FileCameSince(Scene& scene) {
  const std::uint64_t last = nextObjectNumber_ == 0 ? 0 : nextObjectNumber_ - 1;
  while (!colliders_.empty() && colliders_.back().ownerNumber >= last) {
    const int index = static_cast<int>(colliders_.size()) - 1;
    Unfile(index, ranges_.back());
    colliders_.pop_back();
    ranges_.pop_back();
  }
  for (const auto& object : scene.ObjectsFrom(last))
    for (const auto& component : object->components())
      if (auto* collider = dynamic_cast<BoxCollider*>(component.get())) Add(*collider);
}

BoxCollider* ColliderGrid::ColliderAt(int index) const {
  const Entry& entry = colliders_[static_cast<std::size_t>(index)];
  if (!Object::Resolve(entry.handle)) return nullptr;
  return &entry.collider->gameObject().scene() == scene_ ? entry.collider : nullptr;
}

// The extent only grows between fresh filings: it bounds the stretch of a ray
// worth walking, so a larger one costs a few empty cells, never a miss.
void ColliderGrid::Refile(std::size_t index) {
  if (!ColliderAt(static_cast<int>(index))) return;
  const Bound bound = BoundOf(*colliders_[index].collider);
  const CellRange range = RangeOf(bound);
  if (!(range == ranges_[index])) {
    Unfile(static_cast<int>(index), ranges_[index]);
    File(static_cast<int>(index), range);
    ranges_[index] = range;
  }
  if (range.maxX >= range.minX) Grow(bound);
}

void ColliderGrid::NumbersUnder(const GameObject& object, std::vector<std::uint64_t>& numbers) {
  numbers.push_back(object.number());
  for (const Transform* child : object.transform().children()) NumbersUnder(child->gameObject(), numbers);
}

// The list is in the scene's order, so by object number: the moved objects,
// sorted so too (they mostly are already, moving in the order they came), are
// found in one walk along it instead of a lookup each.
void ColliderGrid::RefileMoved(std::vector<std::uint64_t>& numbers) {
  if (!std::is_sorted(numbers.begin(), numbers.end())) std::sort(numbers.begin(), numbers.end());
  const auto byNumber = [](const Entry& entry, std::uint64_t number) { return entry.ownerNumber < number; };
  auto at = colliders_.begin();
  for (const std::uint64_t number : numbers) {
    // Galloping ahead: the next one is mostly a few entries on.
    std::size_t step = 1;
    auto bound = at;
    while (bound != colliders_.end() && bound->ownerNumber < number) {
      at = bound;
      bound = static_cast<std::size_t>(colliders_.end() - bound) > step ? bound + static_cast<std::ptrdiff_t>(step) : colliders_.end();
      step *= 2;
    }
    at = std::lower_bound(at, bound, number, byNumber);
    for (auto k = at; k != colliders_.end() && k->ownerNumber == number; ++k)
      refiling_.push_back(static_cast<std::size_t>(k - colliders_.begin()));
  }
  // The colliders and their objects lie all over the heap: each is asked for
  // a few steps before its turn, the object once its collider has come in.
  constexpr std::size_t kColliderAhead = 8, kObjectAhead = 4;
  for (std::size_t i = 0; i < refiling_.size(); ++i) {
    if (i + kColliderAhead < refiling_.size())
      __builtin_prefetch(Object::Resolve(colliders_[refiling_[i + kColliderAhead]].handle));
    if (i + kObjectAhead < refiling_.size())
      if (Object::Resolve(colliders_[refiling_[i + kObjectAhead]].handle))
        __builtin_prefetch(&colliders_[refiling_[i + kObjectAhead]].collider->gameObject());
    Refile(refiling_[i]);
  }
  refiling_.clear();
}

void ColliderGrid::Update(Scene& scene) {
  constexpr std::size_t kGoneAllowed = 64;  // beyond twice the last fresh list
  if (&scene != scene_ || scene.insertionVersion() != insertionVersion_ ||
      colliders_.size() > 2 * filedAnew_ + kGoneAllowed) {
    FileAnew(scene);
  } else if (scene.structureVersion() != structureVersion_) {
    FileCameSince(scene);
  }
  structureVersion_ = scene.structureVersion();
  insertionVersion_ = scene.insertionVersion();
  nextObjectNumber_ = scene.nextObjectNumber();
  // One under a moved parent may be listed twice: refiled twice, no harm.
  std::vector<std::uint64_t> numbers;
  for (const GameObject* object : scene.TakeMovedObjects()) NumbersUnder(*object, numbers);
  RefileMoved(numbers);
}

const std::vector<int>& ColliderGrid::Candidates(const Ray& ray, float maxDistance) {
  candidates_.clear();
  // Only the stretch of the ray within the filed colliders' extent can meet one:
  // a ray that looks down leaves it soon below the lowest.
  float from = 0, to = maxDistance;
  const float origin[3] = {ray.origin.x, ray.origin.z, ray.origin.y};
  const float direction[3] = {ray.direction.x, ray.direction.z, ray.direction.y};
  const float low[3] = {extent_.minX, extent_.minZ, extent_.minY}, high[3] = {extent_.maxX, extent_.maxZ, extent_.maxY};
  bool crosses = extent_.minX <= extent_.maxX;
  for (int axis = 0; axis < 3 && crosses; ++axis) {
    if (std::abs(direction[axis]) < 1e-9f) {
      crosses = origin[axis] >= low[axis] && origin[axis] <= high[axis];
      continue;
    }
    float near = (low[axis] - origin[axis]) / direction[axis], far = (high[axis] - origin[axis]) / direction[axis];
    if (near > far) std::swap(near, far);
    from = std::max(from, near);
    to = std::min(to, far);
    crosses = from <= to;
  }
  if (crosses) VisitCellsAlong(ray, from, to);
  candidates_.insert(candidates_.end(), aside_.begin(), aside_.end());
  std::sort(candidates_.begin(), candidates_.end());
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
  return candidates_;
}

// Every cell the ray's shadow on the ground crosses between `from` and `to`, in order.
void ColliderGrid::VisitCellsAlong(const Ray& ray, float from, float to) {
  const float startX = ray.origin.x + ray.direction.x * from, startZ = ray.origin.z + ray.direction.z * from;
  int column = static_cast<int>(std::floor(startX / cellSize_)), row = static_cast<int>(std::floor(startZ / cellSize_));
  const float infinity = std::numeric_limits<float>::infinity();
  const auto axis = [&](float start, float direction, int cell, int& step, float& next, float& delta) {
    step = direction > 0 ? 1 : -1;
    if (std::abs(direction) < 1e-9f) {
      next = delta = infinity;
      return;
    }
    const float edge = static_cast<float>(cell + (direction > 0 ? 1 : 0)) * cellSize_;
    next = from + (edge - start) / direction;
    delta = cellSize_ / std::abs(direction);
  };
  int stepX = 0, stepZ = 0;
  float nextX = 0, nextZ = 0, deltaX = 0, deltaZ = 0;
  axis(startX, ray.direction.x, column, stepX, nextX, deltaX);
  axis(startZ, ray.direction.z, row, stepZ, nextZ, deltaZ);
  const float cellsCrossed = (to - from) * (std::abs(ray.direction.x) + std::abs(ray.direction.z)) / cellSize_;
  const int most = cellsCrossed < 1e6f ? static_cast<int>(cellsCrossed) + 4 : 1000000;
  for (int visited = 0; visited < most; ++visited) {
    if (const auto found = cells_.find(Key(column, row)); found != cells_.end())
      candidates_.insert(candidates_.end(), found->second.begin(), found->second.end());
    const float next = std::min(nextX, nextZ);
    if (next > to || next == infinity) break;
    if (nextX < nextZ) {
      column += stepX;
      nextX += deltaX;
    } else {
      row += stepZ;
      nextZ += deltaZ;
    }
  }
}

}  // namespace platform
