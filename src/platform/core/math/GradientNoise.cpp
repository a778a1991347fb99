#include "platform/core/math/GradientNoise.h"

#include <cmath>

namespace platform {

namespace {
// Slope at lattice point `cell`, uniform in [-1, 1] (a 32-bit integer hash).
float Gradient(std::int64_t cell, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(cell) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
}
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
}  // namespace

float GradientNoise::At(float x, std::uint32_t seed) {
  const float floor = std::floor(x);
  const auto cell = static_cast<std::int64_t>(floor);
  const float t = x - floor;
  const float fromLeft = Gradient(cell, seed) * t;
  const float fromRight = Gradient(cell + 1, seed) * (t - 1);
  // The blend of two slopes never exceeds 0.5 in size; doubling fills [-1, 1].
  return 2.0f * (fromLeft + (fromRight - fromLeft) * Fade(t));
}

}  // namespace platform
