/*
 * Computes the icon's picture pixel by pixel. Pixels walks the grid and asks PixelAt for each
 * colour, which depends on the coordinates alone, so repeated calls give the same bytes. Shapes
 * are sized as fractions of kSize and scale with it.
 */
#include "platform/sdl/WindowIcon.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kGrass{112, 196, 92, 255};
constexpr Rgba kRoad{82, 88, 100, 255};
constexpr Rgba kLine{240, 240, 232, 255};
constexpr Rgba kCar{228, 58, 52, 255};
constexpr Rgba kGlass{190, 222, 250, 255};
constexpr Rgba kRing{255, 214, 40, 255};

// Inside a square with corners rounded by `radius`.
bool InsideTile(float x, float y, float size, float radius) {
  // Clamping finds the nearest point of the square inset by `radius`; both differences are
  // non-zero only near a corner, which rounds it.
  const float cx = std::clamp(x, radius, size - radius);
  const float cy = std::clamp(y, radius, size - radius);
  return std::hypot(x - cx, y - cy) <= radius;
}

// The first matching shape wins, so the order of the tests is the layering: ring over car, car
// over road, road over grass.
Rgba PixelAt(int px, int py) {
  const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
  const float size = WindowIcon::kSize, middle = size / 2;
  if (!InsideTile(x, y, size, size * 0.18f)) return kClear;
  const float ring = std::hypot(x - middle, y - middle);
  if (ring > size * 0.34f && ring < size * 0.42f) return kRing;
  const bool car = std::abs(x - middle) < size * 0.11f && std::abs(y - middle) < size * 0.2f;
  if (car) return std::abs(y - (middle - size * 0.07f)) < size * 0.05f ? kGlass : kCar;
  if (std::abs(x - middle) < size * 0.2f) {
    // At size 64 a band is 8 pixels high: rows 0 to 7 are line, 8 to 15 road. Only columns 31 and
    // 32 lie within 1.28 of the middle.
    const bool dash = std::abs(x - middle) < size * 0.02f && static_cast<int>(y / (size / 8)) % 2 == 0;
    return dash ? kLine : kRoad;
  }
  return kGrass;
}

}  // namespace

std::vector<std::uint8_t> WindowIcon::Pixels() {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Rgba pixel = PixelAt(x, y);
      pixels.insert(pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    }
  return pixels;
}

}  // namespace platform
