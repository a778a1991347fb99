#pragma once
// The audio folder's list of the kinds content files can name.

namespace platform {

// Registers them with the TypeRegistry; calling it again does nothing.
void RegisterAudioTypes();

}  // namespace platform
