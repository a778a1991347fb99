#pragma once
// The shared random source of the game. Seeded from the clock unless --seed gives
// a seed; the same seed gives the same game on this build.
#include <cstdint>

namespace platform {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  static void SeedFromClock();
  // A whole number drawn uniformly from minInclusive to maxExclusive - 1;
  // minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float drawn uniformly between the bounds, both included.
  static float Range(float minInclusive, float maxInclusive);
  // A float from 0 to 1, both included.
  static float value();
  static std::uint64_t NextBits();
};

}  // namespace platform
