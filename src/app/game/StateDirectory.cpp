/*
 * Builds a path from the environment, treating an empty variable like an unset one; it creates
 * nothing on disk.
 */
#include "app/game/StateDirectory.h"

#include <cstdlib>

namespace app {

std::filesystem::path ResolveStateDirectory() {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "townspot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "state" / "townspot";
  return std::filesystem::temp_directory_path() / "townspot-state";
}

}  // namespace app
