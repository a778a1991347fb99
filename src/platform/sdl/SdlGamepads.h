#pragma once
// The game controllers SDL knows, opened as they are plugged in and closed as
// they are pulled out. Their buttons become Keys (A activates, B goes back,
// Start is the menu, the d-pad moves, the shoulders step to the next and
// previous target, Y asks for a hint); sticks and triggers become gamepad axes.
// Main thread, like every SDL call.
#include <functional>
#include <map>

#include "platform/input/InputEvent.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class SdlGamepads {
 public:
  using Sink = std::function<void(const InputEvent&)>;

  // Starts SDL's game controller subsystem; without it no pad is ever seen.
  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Translates a controller event into `sink`; other events are ignored.
  void HandleEvent(const SDL_Event& event, const Sink& sink);

 private:
  void Open(int deviceIndex, const Sink& sink);
  void Close(int instanceId, const Sink& sink);

  bool started_ = false;
  std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

}  // namespace platform
