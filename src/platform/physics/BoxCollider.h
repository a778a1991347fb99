#pragma once
// A box that physics ray casts hit, in the object's local space. Ray casts
// read center and size when the collider comes and whenever its object or a
// parent moves, turns or scales; a change to them alone shows in the casts
// from the object's next move (the game sets them only in content).
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

namespace platform {

class BoxCollider : public Component {
 public:
  Vector3 center{0, 0, 0};  // local units
  Vector3 size{1, 1, 1};    // full extents, local units
  bool isTrigger = false;

  static void DescribeFields(FieldList<BoxCollider>& fields);
};

}  // namespace platform
