/*
 * Applies the type registration macro to BoxCollider and Rigidbody, nothing more.
 */
#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"

namespace platform {
TOWNSPOT_REGISTER_TYPE(platform::BoxCollider);
TOWNSPOT_REGISTER_TYPE(platform::Rigidbody);
}  // namespace platform
