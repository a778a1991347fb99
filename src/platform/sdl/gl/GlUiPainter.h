#pragma once
// UiPainter on OpenGL: quads are queued and drawn in as few calls as the order of
// textures allows. Used by GlRenderer between Begin and End of its UI pass.
// Text pictures are white and tinted here, so every colour of a text shares one.
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/ui/UiPainter.h"
#include "platform/sdl/gl/GlShader.h"
#include "platform/sdl/gl/SpriteTextures.h"
#include "platform/sdl/gl/TextRenderer.h"

namespace platform {

class GlUiPainter : public UiPainter {
 public:
  GlUiPainter(SpriteTextures& sprites, TextRenderer& text);
  ~GlUiPainter() override;

  void Begin(const Vector2& screenSize);
  // Draws what is queued; returns the draw calls of the pass.
  int End();

  void DrawQuad(const Rect& screenRect, const Color& color) override;
  void DrawSprite(const Rect& screenRect, const Sprite& sprite, const Rect& uv, const Color& tint) override;
  void DrawText(const Rect& screenRect, const std::string& text, float fontSize, const Color& color,
                TextAnchor alignment) override;

  // Width and height in pixels that DrawText covers with `text` (lines split at '\n').
  Vector2 MeasureText(const std::string& text, float fontSize);
  // The size DrawText draws `text` at in `screenRect`: fontSize, or smaller where that would spill out.
  Vector2 MeasureFitted(const Rect& screenRect, const std::string& text, float fontSize);
  // The part `uv` (0..1 each way, y up) of a texture over `screenRect`, tinted
  // (straight alpha) and turned counter-clockwise about the rectangle's centre.
  void DrawTexture(const Rect& screenRect, const Texture& texture, const Color& tint, const Rect& uv = {0, 0, 1, 1},
                   float rotationDegrees = 0);

 private:
  const Texture* TextureFitting(const Rect& screenRect, const std::string& text, float fontSize);
  struct Vertex {
    Vector2 position;
    Vector2 uv;
    Vector4 color;  // premultiplied
  };
  void Flush();

  SpriteTextures& sprites_;
  TextRenderer& text_;
  std::unique_ptr<GlShader> shader_;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0;
  std::vector<Vertex> queued_;
  GLuint queuedTexture_ = 0;
  Vector2 screenSize_{1, 1};
  int drawCalls_ = 0;
};

}  // namespace platform
