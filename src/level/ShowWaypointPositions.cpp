/*
 * Rebuilds the chain from the live hierarchy on each enabled draw, so moved or deactivated
 * children show at once.
 */
#include "level/ShowWaypointPositions.h"

namespace Generic {

void ShowWaypointPositions::OnDrawGizmos(platform::GizmoDrawer& drawer) {
  if (!enable) return;
  drawer.SetColor(rayColor);
  theArray.clear();
  CollectActiveHierarchy(gameObject());
  // The own object is always collected first, so begin() + 1 is valid even without children; with
  // fewer than two points the loop draws nothing.
  path_objs.assign(theArray.begin() + 1, theArray.end());
  for (std::size_t i = 1; i < path_objs.size(); ++i) {
    const platform::Vector3 point = path_objs[i]->transform().position();
    drawer.DrawLine(path_objs[i - 1]->transform().position(), point);
    drawer.DrawWireSphere(point, PointRadius);
  }
}

void ShowWaypointPositions::CollectActiveHierarchy(platform::GameObject& object) {
  theArray.emplace_back(object);
  for (platform::Transform* child : object.transform().children())
    if (child->gameObject().activeInHierarchy()) CollectActiveHierarchy(child->gameObject());
}

}  // namespace Generic
