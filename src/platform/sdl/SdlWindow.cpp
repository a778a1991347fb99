#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>

#include "platform/scene/Camera.h"

namespace platform {

namespace {

void RequestCoreContext() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Anti-aliasing is done in an offscreen multisampled target, so the window's
  // own framebuffer needs none (and does not fail where MSAA visuals are missing).
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

}  // namespace

SdlWindow::SdlWindow(const WindowSettings& settings) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
    throw std::runtime_error("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("no display (") + SDL_GetError() + ")");
  // Without a screen SDL falls back to drivers that draw nowhere; a player gets
  // nothing to see, so only an explicit SDL_VIDEODRIVER may pick them.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no display (SDL found only its " + driver + " video driver)");
  }
  RequestCoreContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window (" + reason + ")");
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_ || epoxy_gl_version() < 33) {
    const std::string reason = context_ ? "version " + std::to_string(epoxy_gl_version()) : SDL_GetError();
    if (context_) SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("OpenGL 3.3 core is not available (" + reason + ")");
  }
  // Adaptive vsync where offered, plain vsync otherwise; neither is an error.
  if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  PublishScreenSize();
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) quitRequested_ = true;
    if (event.type == SDL_KEYDOWN && !event.key.repeat) HandleKey(event.key);
    if (listener_) listener_(event);
  }
  PublishScreenSize();
  return !quitRequested_;
}

void SdlWindow::HandleKey(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F1) debugView_ = !debugView_;
  if (key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen());
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

Vector2 SdlWindow::pointSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return Vector2(static_cast<float>(width), static_cast<float>(height));
}

Vector2 SdlWindow::drawableSize() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return {static_cast<float>(width > 0 ? width : 1), static_cast<float>(height > 0 ? height : 1)};
}

float SdlWindow::displayDpi() const {
  const int display = SDL_GetWindowDisplayIndex(window_);
  float diagonal = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0;
  return diagonal;
}

bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::PublishScreenSize() const { Camera::SetScreenSize(drawableSize()); }

}  // namespace platform
