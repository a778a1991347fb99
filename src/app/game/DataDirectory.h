#pragma once
// Where the player's data (the preference store) lives.
#include <filesystem>
#include <string>

namespace app {

// --data-dir when given, else $XDG_DATA_HOME/townspot, else ~/.local/share/townspot.
std::filesystem::path ResolveDataDirectory(const std::string& explicitDirectory);

}  // namespace app
