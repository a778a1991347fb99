#pragma once
// The audio folder's list of the kinds content files can name.

// Registers them with the TypeRegistry; calling it again does nothing.
void RegisterAudioTypes();
