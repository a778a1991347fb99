#pragma once
// Every kind that the game's content files can name.

// Registers the engine's kinds (RegisterPlatformTypes: every scene of the game
// holds cameras, widgets and renderers) and then the lists of the game's folders.
// Called by the composition root and by test fixtures before any content is
// read; calling it again does nothing.
void RegisterGameTypes();
