#include "platform/ui/ColourScheme.h"

#include <cmath>

namespace platform {

namespace {
std::vector<ColourScheme::Swap>& Swaps() {
  static std::vector<ColourScheme::Swap> swaps;
  return swaps;
}

// Colours read from content are bytes over 255; a small tolerance matches them
// however they were rounded on the way.
bool Same(const Color& a, const Color& b) {
  constexpr float tolerance = 0.5f / 255.0f;
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance &&
         std::abs(a.a - b.a) < tolerance;
}
}  // namespace

void ColourScheme::Use(std::vector<Swap> swaps) { Swaps() = std::move(swaps); }

Color ColourScheme::Apply(const Color& color) {
  for (const Swap& swap : Swaps())
    if (Same(swap.first, color)) return swap.second;
  return color;
}

}  // namespace platform
