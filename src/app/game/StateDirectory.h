#pragma once
// Where the game keeps what is about the runs, not the player: logs and crash reports.
#include <filesystem>

namespace app {

// $XDG_STATE_HOME/townspot, else ~/.local/state/townspot.
std::filesystem::path ResolveStateDirectory();

}  // namespace app
