#pragma once
// A short line for the player from the engine layer, for trouble that the player
// should know of but the game plays on through (progress that cannot be saved yet).
// A service posts it; the game's HUD takes it and shows it. Main thread only.
#include <string>

namespace platform {

class PlayerNotice {
 public:
  // Replaces any line not yet taken: only the latest news matters.
  static void Post(std::string text);
  // The line posted since the last Take, or empty; taking it clears it.
  static std::string Take();
};

}  // namespace platform
