#pragma once
// Debug drawing of a chain of points: the object's active descendants, depth
// first, joined by lines, with a small wire sphere on every point but the first.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/scene/GizmoDrawer.h"
#include "platform/core/math/Math.h"
#include "platform/core/Ref.h"

namespace Generic {

class ShowWaypointPositions : public platform::Component {
 public:
  static constexpr float PointRadius = 0.3f;

  platform::Color rayColor{1, 1, 1, 1};
  std::vector<platform::Ref<platform::GameObject>> path_objs;  // the points of the last drawing
  bool enable = false;

  void OnDrawGizmos(platform::GizmoDrawer& drawer) override;

  static void DescribeFields(platform::FieldList<ShowWaypointPositions>& fields);

 private:
  void CollectActiveHierarchy(platform::GameObject& object);

  std::vector<platform::Ref<platform::GameObject>> theArray;  // own object, then active descendants
};

}  // namespace Generic
