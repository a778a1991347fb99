#pragma once
// A darkening into the corners of the view, over the scene and under the UI.
// It lies only in the four corner quarters (a quarter of the view each way), so
// the rasteriser blends a quarter of the view's pixels, not all of them: on
// software GL a blended pass over the whole view cost about 1 ms a frame.
#include <memory>

#include "platform/core/math/Math.h"
#include "platform/sdl/gl/Texture.h"

namespace platform {

class GlUiPainter;

class Vignette {
 public:
  // The share of light lost at the view's very corners.
  static constexpr float kDarkest = 0.2f;
  // The share of each side, from its corner, that the darkening reaches.
  static constexpr float kReach = 0.25f;

  Vignette();  // needs a current GL context
  void Draw(GlUiPainter& painter, const Vector2& screenSize) const;

 private:
  std::unique_ptr<Texture> corner_;
};

}  // namespace platform
