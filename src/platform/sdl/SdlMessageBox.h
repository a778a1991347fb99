#pragma once
// A fatal error for a player who started the game from the desktop, where
// nobody reads stderr.
#include <string>

namespace platform {

class SdlMessageBox {
 public:
  // True inside a desktop session when stderr reaches no terminal (a launcher,
  // a file manager).
  static bool StartedFromDesktop();
  // Shows the line in a modal error box; does nothing where no display is.
  static void ShowError(const std::string& title, const std::string& line);
};

}  // namespace platform
