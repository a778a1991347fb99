#pragma once
// One-dimensional gradient (Perlin) noise: a smooth wobble through zero at every
// whole number, always within [-1, 1]. Each seed gives an independent curve.
#include <cstdint>

namespace platform {

class GradientNoise {
 public:
  static float At(float x, std::uint32_t seed);
};

}  // namespace platform
