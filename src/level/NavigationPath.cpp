/*
 * Builds a path's point list from its child objects and answers point positions from a cache
 * filled on first use.
 */
#include "level/NavigationPath.h"

void NavigationPath::GetChildTransformInList() {
  pathPoints.clear();
  ForgetPointPositions();
  for (platform::Transform* child : transform().children()) pathPoints.emplace_back(child->gameObject());
}

platform::Vector3 NavigationPath::PointPosition(std::size_t index) {
  if (pointPositions_.size() != pathPoints.size()) {
    pointPositions_.clear();
    // An empty reference still takes a slot, at the origin, so positions and points share the same
    // index.
    for (const auto& point : pathPoints)
      pointPositions_.push_back(point ? point->transform().position() : platform::Vector3(0));
  }
  return pointPositions_.at(index);
}
