#pragma once
// One finished play of a level: what the completion panel shows and what the
// best result of the level keeps.
#include <cstdint>

class LevelResult {
 public:
  std::int32_t stars = 0;
  std::int32_t milliseconds = 0;
  std::int32_t wrongTaps = 0;

  // More stars wins, then the quicker time, then fewer wrong taps.
  bool BetterThan(const LevelResult& other) const {
    if (stars != other.stars) return stars > other.stars;
    if (milliseconds != other.milliseconds) return milliseconds < other.milliseconds;
    return wrongTaps < other.wrongTaps;
  }
};
