#pragma once
// What a UI renderer draws, as a backend implements it. All rectangles are in
// screen pixels (y up, origin bottom-left) and colours are straight RGBA.
// The calls of one frame arrive bottom first: each call draws over the earlier ones.
#include <string>

#include "platform/content/Asset.h"
#include "platform/core/math/Math.h"
#include "platform/core/math/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  // A plain rectangle.
  virtual void DrawQuad(const Rect& screenRect, const Color& color) = 0;
  // The part `uv` of the sprite (0..1 each way, y up) stretched over screenRect,
  // multiplied by `tint`. The sprite stays valid for the whole run.
  virtual void DrawSprite(const Rect& screenRect, const Sprite& sprite, const Rect& uv, const Color& tint) = 0;
  // One line of text placed in screenRect by `alignment`; fontSize is in pixels.
  // A line that would not fit the rectangle at that size is drawn smaller, so
  // that no text spills out of its box whatever the text size setting.
  virtual void DrawText(const Rect& screenRect, const std::string& text, float fontSize, const Color& color,
                        TextAnchor alignment) = 0;
};

}  // namespace platform
