/*
 * Rebuilds the path list from the children in order, so running it again renumbers without piling
 * up entries.
 */
#include "level/RenameChild.h"

#include <string>

void RenameChild::RenameAndGetPaths() {
  paths.clear();
  int n = 0;
  for (platform::Transform* child : transform().children()) {
    platform::GameObject& path = child->gameObject();
    path.SetName("Path" + std::to_string(n++));
    paths.emplace_back(path.GetComponent<NavigationPath>());
  }
}
