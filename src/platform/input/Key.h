#pragma once
// The keys the game listens to, named for what they mean rather than where they
// sit: a backend maps its own keys (and a gamepad's buttons) onto them.
namespace platform {

enum class Key : int {
  Back = 0,   // Escape on a keyboard, the system Back button on a phone, B on a gamepad
  Left,       // arrow keys, WASD, the d-pad
  Right,
  Up,
  Down,
  ZoomIn,     // + or Page Up
  ZoomOut,    // - or Page Down
  Next,       // Tab; a gamepad's right shoulder
  Previous,   // Shift+Tab; a gamepad's left shoulder
  Activate,   // Enter or Space; A on a gamepad
  Hint,       // H; Y on a gamepad
  Menu,       // Start on a gamepad
};
inline constexpr int kKeyCount = 12;

}  // namespace platform
