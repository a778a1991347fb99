/*
 * Builds junction boxes from road paths in three passes. Path ends and the starts they connect to
 * are joined into groups, each group's x and z extent becomes a box, and boxes that overlap are
 * merged. Narrow boxes are dropped only after merging, because two thin turns that cross can
 * together span a real junction.
 */
#include "level/JunctionLayout.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// Groups of points joined by a connection, with union by index.
class PointGroups {
 public:
  // Ids count up in order of first sight, so they index both vectors and do not depend on pointer
  // values.
  int IdOf(const platform::GameObject* point) {
    auto [found, added] = ids_.try_emplace(point, static_cast<int>(parent_.size()));
    if (added) {
      parent_.push_back(found->second);
      points_.push_back(point);
    }
    return found->second;
  }
  // Each step also points the node at its grandparent, which shortens later walks.
  int Root(int id) {
    while (parent_[static_cast<std::size_t>(id)] != id) id = parent_[static_cast<std::size_t>(id)] = parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(id)])];
    return id;
  }
  void Join(int a, int b) { parent_[static_cast<std::size_t>(Root(a))] = Root(b); }
  const std::vector<const platform::GameObject*>& points() const { return points_; }

 private:
  std::map<const platform::GameObject*, int> ids_;
  std::vector<int> parent_;
  std::vector<const platform::GameObject*> points_;
};

// Strict comparisons: boxes that merely share an edge stay separate.
bool Overlap(const platform::JunctionBox& a, const platform::JunctionBox& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minZ < b.maxZ && b.minZ < a.maxZ;
}

}  // namespace

// Turns that do not share points (a corner's two directions) still cross the same ground.
void JunctionLayout::MergeOverlapping(std::vector<platform::JunctionBox>& boxes) {
  // A merged box may now reach one that was compared earlier, so the search restarts after every
  // merge. It ends because each merge removes a box.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t a = 0; a < boxes.size() && !merged; ++a)
      for (std::size_t b = a + 1; b < boxes.size() && !merged; ++b) {
        if (!Overlap(boxes[a], boxes[b])) continue;
        boxes[a] = {std::min(boxes[a].minX, boxes[b].minX), std::min(boxes[a].minZ, boxes[b].minZ),
                    std::max(boxes[a].maxX, boxes[b].maxX), std::max(boxes[a].maxZ, boxes[b].maxZ)};
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
        merged = true;
      }
  }
}

std::vector<platform::JunctionBox> JunctionLayout::From(const std::vector<platform::Ref<NavigationPath>>& paths) {
  PointGroups groups;
  for (const auto& path : paths) {
    // A path with no usable last point adds nothing. A usable one gets an id even without
    // connections; its lone point gives a box of no size.
    if (!path || path->pathPoints.empty() || !path->pathPoints.back()) continue;
    const int end = groups.IdOf(path->pathPoints.back().get());
    for (const auto& next : path->connectingPaths)
      if (next && !next->pathPoints.empty() && next->pathPoints.front() && next.get() != path.get())
        groups.Join(end, groups.IdOf(next->pathPoints.front().get()));
  }
  std::map<int, platform::JunctionBox> boxes;
  // Roots are final only now that all joins are done.
  for (std::size_t id = 0; id < groups.points().size(); ++id) {
    const platform::Vector3 p = groups.points()[id]->transform().position();
    auto [box, added] = boxes.try_emplace(groups.Root(static_cast<int>(id)), platform::JunctionBox{p.x, p.z, p.x, p.z});
    box->second = {std::min(box->second.minX, p.x), std::min(box->second.minZ, p.z), std::max(box->second.maxX, p.x),
                   std::max(box->second.maxZ, p.z)};
  }
  std::vector<platform::JunctionBox> junctions;
  for (const auto& [root, box] : boxes) junctions.push_back(box);
  MergeOverlapping(junctions);
  std::erase_if(junctions, [](const platform::JunctionBox& box) {
    return box.maxX - box.minX < MinimumSide || box.maxZ - box.minZ < MinimumSide;
  });
  return junctions;
}
