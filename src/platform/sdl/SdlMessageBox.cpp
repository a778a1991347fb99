#include "platform/sdl/SdlMessageBox.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

// A launcher gives no terminal; the desktop session names itself. Scripts and
// test runs under a bare X server have neither, and must never wait on a box.
bool SdlMessageBox::StartedFromDesktop() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  const bool inDesktopSession = desktop && *desktop;
  return inDesktopSession && (!isatty(STDERR_FILENO) || !std::getenv("TERM"));
}

void SdlMessageBox::ShowError(const std::string& title, const std::string& line) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), line.c_str(), nullptr);
}

}  // namespace platform
