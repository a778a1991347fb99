#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/sdl/WindowIcon.h"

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

ScreenRect UsableBounds(int display) {
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
    SDL_GetDisplayBounds(display, &bounds);
  return {bounds.x, bounds.y, bounds.w, bounds.h};
}

// The display whose usable area holds the remembered window's top-left corner;
// the first display when none does (it was unplugged).
int DisplayHolding(const std::optional<ScreenRect>& remembered) {
  if (!remembered) return 0;
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    const ScreenRect usable = UsableBounds(display);
    if (remembered->x >= usable.x && remembered->x < usable.x + usable.width && remembered->y >= usable.y &&
        remembered->y < usable.y + usable.height)
      return display;
  }
  return 0;
}

ScreenRect Placement(const WindowSettings& settings, const ScreenRect& usable) {
  if (settings.remembered) return WindowPlacement::Restored(usable, *settings.remembered);
  if (settings.fitDisplay) return WindowPlacement::LargestPortrait(usable);
  return WindowPlacement::Centred(usable, settings.width, settings.height);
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
  // Shown only once it has its icon, so the desktop never lists it without one.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const ScreenRect usable = UsableBounds(DisplayHolding(settings.remembered));
  windowed_ = Placement(settings, usable);
  window_ = SDL_CreateWindow(settings.title.c_str(), windowed_.x, windowed_.y, windowed_.width, windowed_.height,
                             flags);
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
  capFrames_ = settings.vsync;
  SDL_SetWindowMinimumSize(window_, WindowPlacement::kMinimumWidth, WindowPlacement::kMinimumHeight);
  SetIcon();
  SDL_ShowWindow(window_);
  if (!settings.fullscreen) {
    placementPending_ = settings;
    placementSince_ = SDL_GetTicks64();
  }
  PublishScreenSize();
}

// The frame's size is known only once the window manager has framed the window
// (it tells through an X property, read while events are pumped); a window
// placed without it would have its title above the screen or its foot below.
// It is looked for as the frames go by rather than waited for, so the first
// picture is not held back (without a window manager it never comes).
void SdlWindow::FinishPlacement() {
  constexpr Uint64 kLongestWaitMs = 300;
  if (!placementPending_) return;
  int top = 0, bottom = 0;
  if (SDL_GetWindowBordersSize(window_, &top, nullptr, &bottom, nullptr) != 0 || top <= 0) {
    if (SDL_GetTicks64() - placementSince_ > kLongestWaitMs) placementPending_.reset();
    return;
  }
  const ScreenRect usable = WindowPlacement::InsideFrame(usableArea(), top, bottom);
  windowed_ = Placement(*placementPending_, usable);
  placementPending_.reset();
  if (fullscreen()) return;
  SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

void SdlWindow::SetIcon() {
  std::vector<std::uint8_t> pixels = WindowIcon::Pixels();
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), WindowIcon::kSize, WindowIcon::kSize, 32,
                                                         WindowIcon::kSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // a window without an icon still plays
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

ScreenRect SdlWindow::usableArea() const {
  const int display = SDL_GetWindowDisplayIndex(window_);
  return UsableBounds(display < 0 ? 0 : display);
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  FinishPlacement();
  PublishScreenSize();
  return !quitRequested_;
}

bool SdlWindow::WaitForEvents(int timeoutMs) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs)) Handle(event);
  return PumpEvents();
}

void SdlWindow::Handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) quitRequested_ = true;
  if (event.type == SDL_KEYDOWN && !event.key.repeat) HandleKey(event.key);
  if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) HandleWindowEvent(event);
  if (listener_) listener_(event);
}

void SdlWindow::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
    // A hidden window (unmapped, on another workspace) shows no more than a minimised one.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: RememberWindowedRect(); break;
    default: break;
  }
}

void SdlWindow::RememberWindowedRect() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void SdlWindow::HandleKey(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F1 && debugKeyAllowed_) debugView_ = !debugView_;
  if (key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen());
}

void SdlWindow::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
  ++framesShown_;
  if (capFrames_) WaitOutFrame();
  lastFrameEnd_ = SDL_GetPerformanceCounter();
}

// Where vsync holds the swap this waits for nothing; where the driver returns at
// once it keeps the game from drawing more frames than the display shows.
void SdlWindow::WaitOutFrame() {
  if (lastFrameEnd_ == 0) return;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int rate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate : 60;
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastFrameEnd_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  const double rest = 1.0 / rate - elapsed;
  if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
}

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
