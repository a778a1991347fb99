#pragma once
// What the desktop game remembers between runs besides the player's progress:
// where its window was, whether it was fullscreen, and whether it pauses when it
// loses the focus. A small text file in the data folder, one `key=value` a line.
#include <filesystem>
#include <optional>

#include "platform/sdl/WindowPlacement.h"

namespace app {

class DesktopSettings {
 public:
  std::optional<platform::ScreenRect> window;
  bool fullscreen = false;
  bool pauseOnFocusLoss = true;

  // Missing file: the defaults. Unreadable lines are skipped with one warning,
  // so a damaged file costs only the window's place.
  static DesktopSettings Load(const std::filesystem::path& file);
  // Written whole to a new file that then replaces the old one, so a crash while
  // saving leaves the previous settings. Failure is a warning, never an error.
  void Save(const std::filesystem::path& file) const;
};

}  // namespace app
