#pragma once
// The stars of a completed level. One for finishing; one more for finishing
// within the par time, kParSecondsBase plus kParSecondsPerFind for each vehicle
// the level still asked for when it opened; one more for at most
// kWrongTapsAllowed taps on vehicles that were not wanted. Taps on empty ground
// do not count against the player.
#include <cstdint>

class StarRating {
 public:
  static constexpr float kParSecondsBase = 15;
  static constexpr float kParSecondsPerFind = 12;
  static constexpr std::int32_t kWrongTapsAllowed = 2;
  static constexpr std::int32_t kMostStars = 3;

  static float ParSeconds(std::int32_t findsNeeded);
  // 1 to 3.
  static std::int32_t Earned(float seconds, std::int32_t wrongTaps, std::int32_t findsNeeded);
};
