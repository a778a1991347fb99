#pragma once
// The desktop window with its OpenGL 3.3 core context. One per process.
// Each frame: PumpEvents() first (it also publishes the drawable size through
// Camera::SetScreenSize), then the engine's frame, whose Render phase draws and
// calls SwapBuffers().
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/math/Math.h"
#include "platform/sdl/WindowPlacement.h"

// SDL types stay opaque here, so that users of the window need no SDL include path.
union SDL_Event;
struct SDL_Window;
struct SDL_KeyboardEvent;
struct SDL_WindowEvent;

namespace platform {

struct WindowSettings {
  std::string title = "townspot";
  int width = 540;  // logical size; the drawable may be larger on high-DPI screens
  int height = 960;
  bool fullscreen = false;
  // Vsync where the driver has it, else a frame cap at the display's rate; off:
  // frames as fast as they come (tests).
  bool vsync = true;
  // Opens at the largest 9:16 size that fits the display; width and height unused.
  bool fitDisplay = false;
  // Last run's window (position and size of its drawing area), used while it fits.
  std::optional<ScreenRect> remembered = std::nullopt;
};

class SdlWindow {
 public:
  // Throws std::runtime_error with a short reason when there is no display or no
  // usable OpenGL 3.3 core context.
  explicit SdlWindow(const WindowSettings& settings = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Handles every pending event (quit, F1, F11, resizes) and passes each one to
  // the listener. Returns false once the player has asked to quit.
  bool PumpEvents();
  // Sleeps until at least one event comes (or `timeoutMs` pass), then handles
  // every pending event as PumpEvents does.
  bool WaitForEvents(int timeoutMs);
  // Shows the frame, then waits out the rest of the display's frame time when
  // the driver did not (no vsync).
  void SwapBuffers();
  long framesShown() const { return framesShown_; }

  // Called for every event PumpEvents sees, after the window's own handling.
  void SetEventListener(std::function<void(const SDL_Event&)> listener) { listener_ = std::move(listener); }

  // Size of the GL framebuffer in pixels.
  Vector2 drawableSize() const;
  // Size of the window in screen points (smaller than the drawable on high-DPI screens).
  Vector2 pointSize() const;
  // Pixels per inch of the display the window is on, or 0 when SDL cannot tell.
  float displayDpi() const;
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  // The debug view (F1) shows every component's gizmos over the scene.
  bool debugViewEnabled() const { return debugView_; }
  void SetDebugViewEnabled(bool enabled) { debugView_ = enabled; }
  // F1 switches the debug view only once allowed (the game's --debug).
  void AllowDebugView(bool allowed) { debugKeyAllowed_ = allowed; }
  bool fullscreen() const;
  void SetFullscreen(bool fullscreen);
  // False while the window is minimised or another window has the focus.
  bool active() const { return !minimised_ && !focusLost_; }
  // Position and size of the drawing area when last windowed (not fullscreen).
  ScreenRect windowedRect() const { return windowed_; }
  // The usable area (less panels and docks) of the display the window is on.
  ScreenRect usableArea() const;

  SDL_Window* sdlWindow() const { return window_; }

 private:
  void Handle(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleWindowEvent(const SDL_Event& event);
  void FinishPlacement();
  void SetIcon();
  void RememberWindowedRect();
  void WaitOutFrame();
  void PublishScreenSize() const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::function<void(const SDL_Event&)> listener_;
  bool quitRequested_ = false;
  bool debugView_ = false;
  bool debugKeyAllowed_ = true;
  bool minimised_ = false;
  bool focusLost_ = false;
  bool capFrames_ = true;
  std::uint64_t lastFrameEnd_ = 0;  // SDL's performance counter
  long framesShown_ = 0;
  ScreenRect windowed_;
  std::optional<WindowSettings> placementPending_;  // until the window manager has framed the window
  std::uint64_t placementSince_ = 0;                // SDL ticks
};

}  // namespace platform
