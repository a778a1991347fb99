#pragma once
// The analogue part of the gamepads, merged into one: sticks and triggers. Its
// buttons arrive as Keys (see Key.h). Sticks run -1..1 with x to the right and
// y upwards, triggers 0..1; a backend reports raw values, dead zones are the
// reader's business.
#include <array>

namespace platform {

enum class GamepadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kGamepadAxisCount = 6;

struct Gamepad {
  bool connected = false;
  std::array<float, kGamepadAxisCount> axes{};

  float axis(GamepadAxis which) const { return axes[static_cast<std::size_t>(which)]; }
};

}  // namespace platform
