/*
 * Draws all its numbers from one shared mt19937_64 engine, so for a given seed the order of calls
 * decides what each caller gets. The integer and float draws are both built on NextBits.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <random>

namespace platform {
namespace {

// mt19937_64's sequence is fixed by the C++ standard, so a seed replays anywhere.
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(0x7045u);
  return engine;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

void Random::SeedFromClock() {
  Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
       static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::uint64_t Random::NextBits() { return Engine()(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the difference of two ints can overflow int. Range(-2, 4)
  // has span 6, and bits with remainder 5 give 3.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t bits;
  do bits = NextBits();
  while (bits >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(bits % span));
}

float Random::value() {
  // The top 24 bits run from 0 to 16777215; dividing by that largest value makes exactly 1
  // reachable.
  constexpr double kSteps = static_cast<double>((1u << 24) - 1);
  return static_cast<float>(static_cast<double>(NextBits() >> 40) / kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace platform
