/*
 * Turns SDL controller events into calls on the sink handed in with each event. A plug-in event
 * opens the pad and files its handle in open_ under the joystick instance id; the unplug event
 * looks it up there to close it. Button and axis events don't consult open_ and drop whatever has
 * no counterpart here. SDL sends those only for opened controllers, so a pad that failed to open
 * stays mute.
 */
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <optional>

#include "platform/core/Log.h"

namespace platform {

namespace {

std::optional<Key> KeyOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::Activate;
    case SDL_CONTROLLER_BUTTON_B: return Key::Back;
    case SDL_CONTROLLER_BUTTON_Y: return Key::Hint;
    case SDL_CONTROLLER_BUTTON_START: return Key::Menu;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::Previous;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::Next;
    default: return std::nullopt;
  }
}

std::optional<GamepadAxis> AxisOf(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return std::nullopt;
  }
}

// SDL's sticks point y down; ours point up.
float AxisValue(GamepadAxis axis, Sint16 raw) {
  // A full push of 32767 becomes 1. A raw 16384 gives about 0.5 on an X axis or trigger, and about
  // -0.5 on a Y axis.
  const float value = static_cast<float>(raw) / 32767.0f;
  return axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY ? -value : value;
}

}  // namespace

SdlGamepads::SdlGamepads() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::Warning(std::string("gamepads are not available (") + SDL_GetError() + ")");
}

SdlGamepads::~SdlGamepads() {
  // Pads are closed while their subsystem still runs. SDL counts subsystem starts, so the quit
  // below must pair with a start that succeeded.
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::HandleEvent(const SDL_Event& event, const Sink& sink) {
  switch (event.type) {
    // For an added pad `which` is a device index, for a removed one the instance id.
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which, sink); return;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, sink); return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The pad's id is not passed on, so two pads holding the same button look like one Key.
      if (const auto key = KeyOf(event.cbutton.button))
        sink(event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (const auto axis = AxisOf(event.caxis.axis)) sink(InputEvent::GamepadAxisMoved(*axis, AxisValue(*axis, event.caxis.value)));
      return;
    default: return;
  }
}

void SdlGamepads::Open(int deviceIndex, const Sink& sink) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("a gamepad was plugged in but cannot be opened (") + SDL_GetError() + ")");
    return;
  }
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (open_.count(id)) {  // SDL reports pads present at start-up twice on some systems
    // SDL counts opens per pad, so this gives back the second open and the handle in open_ stays
    // valid.
    SDL_GameControllerClose(controller);
    return;
  }
  open_[id] = controller;
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
  sink(InputEvent::GamepadConnected());
}

void SdlGamepads::Close(int instanceId, const Sink& sink) {
  auto it = open_.find(instanceId);
  // A pad that never opened has no entry, so the sink hears of a disconnection only after a
  // connection.
  if (it == open_.end()) return;
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  Log::Info("gamepad disconnected");
  sink(InputEvent::GamepadDisconnected());
}

}  // namespace platform
