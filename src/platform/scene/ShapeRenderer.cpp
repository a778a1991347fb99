/*
 * Enters ShapeRenderer in the type registry under its fully qualified name.
 */
#include "platform/scene/ShapeRenderer.h"

namespace platform {
TOWNSPOT_REGISTER_TYPE(platform::ShapeRenderer);
}  // namespace platform
