#include "app/game/DataDirectory.h"

#include <cstdlib>

namespace app {

std::filesystem::path ResolveDataDirectory(const std::string& explicitDirectory) {
  if (!explicitDirectory.empty()) return explicitDirectory;
  // The base-directory rules: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "townspot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "townspot";
  return std::filesystem::current_path() / "townspot-data";
}

}  // namespace app
