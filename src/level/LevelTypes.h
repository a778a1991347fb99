#pragma once
// The level folder's list of the kinds content files can name.

// Registers them with the TypeRegistry; calling it again does nothing.
void RegisterLevelTypes();
