#pragma once
// The keys the game listens to, named for what they mean rather than where they
// sit: a backend maps its own keys onto them.
namespace platform {

enum class Key : int {
  Back = 0,  // Escape on a keyboard, the system Back button on a phone
  Hint = 1,  // H on a keyboard: asks for the next hint step
};
inline constexpr int kKeyCount = 2;

}  // namespace platform
