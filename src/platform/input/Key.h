#pragma once
// The keys the game listens to, named for what they mean rather than where they
// sit: a backend maps its own keys onto them.
namespace platform {

enum class Key : int {
  Back = 0,  // Escape on a keyboard, the system Back button on a phone
};
inline constexpr int kKeyCount = 1;

}  // namespace platform
