#pragma once
// Marks drivable ground: a box in the object's local space whose top face becomes
// part of the navigation mesh. Roads and intersections carry one each.
// Enabling, disabling or editing a source takes effect the next time the
// navigation service needs its mesh (editing: after NavigationService::MarkSourcesChanged).
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

namespace platform {

class NavMeshSource : public Component {
 public:
  Vector3 center{0, 0, 0};      // local units
  Vector3 size{1, 0.1f, 1};     // full extents, local units; only the top face is used

  static void DescribeFields(FieldList<NavMeshSource>& fields);

  // The four world corners of the top face, counter-clockwise seen from above.
  void TopFaceCorners(Vector3 (&corners)[4]) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
