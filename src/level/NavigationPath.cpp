#include "level/NavigationPath.h"

TOWNSPOT_REGISTER_TYPE(NavigationPath);

void NavigationPath::GetChildTransformInList() {
  pathPoints.clear();
  for (platform::Transform* child : transform().children()) pathPoints.emplace_back(child->gameObject());
}
