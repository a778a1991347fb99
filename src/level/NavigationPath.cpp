#include "level/NavigationPath.h"

void NavigationPath::GetChildTransformInList() {
  pathPoints.clear();
  for (platform::Transform* child : transform().children()) pathPoints.emplace_back(child->gameObject());
}
