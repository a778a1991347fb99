#include "platform/sdl/gl/Vignette.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/math/Rect.h"
#include "platform/sdl/gl/GlUiPainter.h"

namespace platform {

namespace {

constexpr int kTexels = 32;

// Eases in from nothing, so the quarters meet the undarkened view without a seam.
float Ease(float x) { return x * x * (3 - 2 * x); }

// At a point of a corner quarter, 0 to 1 from its inner edges out to the view's corner.
float DarkeningAt(float across, float up) { return Vignette::kDarkest * Ease(across) * Ease(up); }

}  // namespace

Vignette::Vignette() {
  // The top-right quarter, top row first; the others are its mirror images.
  std::vector<std::uint8_t> pixels(kTexels * kTexels * 4, 0);
  for (int row = 0; row < kTexels; ++row)
    for (int column = 0; column < kTexels; ++column) {
      const float across = (static_cast<float>(column) + 0.5f) / kTexels;
      const float up = 1 - (static_cast<float>(row) + 0.5f) / kTexels;
      pixels[static_cast<std::size_t>(row * kTexels + column) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(DarkeningAt(across, up) * 255));
    }
  corner_ = std::make_unique<Texture>(kTexels, kTexels, pixels.data());
}

void Vignette::Draw(GlUiPainter& painter, const Vector2& screenSize) const {
  const float width = screenSize.x * kReach, height = screenSize.y * kReach;
  for (const bool right : {false, true})
    for (const bool top : {false, true}) {
      // uv runs from the quarter's inner edges out to the corner.
      const Rect uv{right ? 0.0f : 1.0f, top ? 0.0f : 1.0f, right ? 1.0f : -1.0f, top ? 1.0f : -1.0f};
      painter.DrawTexture(Rect{right ? screenSize.x - width : 0, top ? screenSize.y - height : 0, width, height},
                          *corner_, Color{}, uv);
    }
}

}  // namespace platform
