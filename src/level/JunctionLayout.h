#pragma once
// Where the road paths meet: every path's last point joins the first points of
// the paths it connects to, and each such group of points spans one junction.
// The box is the group's extent: the path points around a crossing lie on its
// edges, so a vehicle waiting for it stands clear of the turns of long vehicles.
#include <vector>

#include "level/NavigationPath.h"
#include "platform/navigation/NavigationService.h"

class JunctionLayout {
 public:
  static constexpr float MinimumSide = 2.0f;  // narrower groups (a bend, a loop) are no junction

  static std::vector<platform::JunctionBox> From(const std::vector<platform::Ref<NavigationPath>>& paths);

 private:
  static void MergeOverlapping(std::vector<platform::JunctionBox>& boxes);
};
