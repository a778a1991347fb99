/*
 * Registers the box collider and rigid body as component types.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
TOWNSPOT_REGISTER_TYPE(platform::BoxCollider);
TOWNSPOT_REGISTER_TYPE(platform::Rigidbody);
}  // namespace platform
