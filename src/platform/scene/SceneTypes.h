#pragma once
// The scene folder's list of the kinds content files can name.

namespace platform {

// Registers them with the TypeRegistry; calling it again does nothing.
void RegisterSceneTypes();

}  // namespace platform
