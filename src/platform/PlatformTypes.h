#pragma once
// Every kind of the engine layer that content files can name: its components
// (cameras, renderers, colliders, widgets, agents, audio sources) and records.

namespace platform {

// Registers the lists of the engine's folders with the TypeRegistry. Called by
// the composition root and by test fixtures before any content is read; calling
// it again does nothing.
void RegisterPlatformTypes();

}  // namespace platform
