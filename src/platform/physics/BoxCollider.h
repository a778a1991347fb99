#pragma once
// A box that physics ray casts hit, in the object's local space.
#include "platform/core/Component.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/math/Math.h"

namespace platform {

class BoxCollider : public Component {
 public:
  Vector3 center{0, 0, 0};  // local units
  Vector3 size{1, 1, 1};    // full extents, local units
  bool isTrigger = false;

  static void DescribeFields(FieldList<BoxCollider>& fields) {
    fields.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size).Field("isTrigger", &BoxCollider::isTrigger);
  }
};

}  // namespace platform
