#pragma once
// The desktop window with its OpenGL 3.3 core context. One per process.
// Each frame: PumpEvents() first (it also publishes the drawable size through
// Camera::SetScreenSize), then the engine's frame, whose Render phase draws and
// calls SwapBuffers().
#include <functional>
#include <string>

#include "platform/core/math/Math.h"

// SDL types stay opaque here, so that users of the window need no SDL include path.
union SDL_Event;
struct SDL_Window;
struct SDL_KeyboardEvent;

namespace platform {

struct WindowSettings {
  std::string title = "townspot";
  int width = 540;  // logical size; the drawable may be larger on high-DPI screens
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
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
  void SwapBuffers();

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
  bool fullscreen() const;
  void SetFullscreen(bool fullscreen);

  SDL_Window* sdlWindow() const { return window_; }

 private:
  void HandleKey(const SDL_KeyboardEvent& key);
  void PublishScreenSize() const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::function<void(const SDL_Event&)> listener_;
  bool quitRequested_ = false;
  bool debugView_ = false;
};

}  // namespace platform
