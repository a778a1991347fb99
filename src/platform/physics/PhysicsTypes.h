#pragma once
// The physics folder's list of the kinds content files can name.

namespace platform {

// Registers them with the TypeRegistry; calling it again does nothing.
void RegisterPhysicsTypes();

}  // namespace platform
