#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/content/FieldCodec.h"

namespace platform {

void RegisterPhysicsTypes() {
  RegisterType<platform::BoxCollider>("platform::BoxCollider");
  RegisterType<platform::Rigidbody>("platform::Rigidbody");
}

}  // namespace platform
