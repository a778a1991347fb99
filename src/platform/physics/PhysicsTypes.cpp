/*
 * Ties the names content files use for a box collider's and a rigid body's fields to the members
 * they fill, and registers both types under their full names. The strings stand apart from the
 * member names, so renaming a member need not touch content.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/content/FieldCodec.h"

namespace platform {

void BoxCollider::DescribeFields(FieldList<BoxCollider>& fields) {
  fields.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size).Field("isTrigger", &BoxCollider::isTrigger);
}

void Rigidbody::DescribeFields(FieldList<Rigidbody>& fields) {
  fields.Field("isKinematic", &Rigidbody::isKinematic).Field("useGravity", &Rigidbody::useGravity);
}

void RegisterPhysicsTypes() {
  RegisterType<platform::BoxCollider>("platform::BoxCollider");
  RegisterType<platform::Rigidbody>("platform::Rigidbody");
}

}  // namespace platform
