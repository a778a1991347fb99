/*
 * Turns rectangles, sprites and text into textured, tinted quads. Every drawing call ends in
 * DrawTexture, which appends six vertices to a queue that holds quads of one texture at a time; a
 * change of texture, or End, sends the queue to GL through Flush. Quads therefore reach the screen
 * in the order they were asked for, later ones on top. Begin must come first, as it sets the
 * screen size that Flush passes to the shader and resets the count that End returns.
 */
#include "platform/sdl/gl/GlUiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {

namespace {

// Maps pixels, with the origin at the bottom left and y up, to clip space: on a screen 800 wide, x
// = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

GlUiPainter::GlUiPainter(SpriteTextures& sprites, TextRenderer& text)
    : sprites_(sprites), text_(text), shader_(std::make_unique<GlShader>(kVertex, kFragment)) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // Records the buffer bound at this moment in the vertex array, so vertexBuffer_ has to be
    // bound before this runs.
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, uv));
  attribute(2, 4, offsetof(Vertex, color));
  glBindVertexArray(0);
}

GlUiPainter::~GlUiPainter() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
}

void GlUiPainter::Begin(const Vector2& screenSize) {
  screenSize_ = screenSize;
  drawCalls_ = 0;
  queued_.clear();
  queuedTexture_ = 0;
}

int GlUiPainter::End() {
  // Queued quads keep only a texture's id, so they are drawn before text_ is told that the frame
  // is over.
  Flush();
  text_.EndFrame();
  return drawCalls_;
}

void GlUiPainter::DrawQuad(const Rect& screenRect, const Color& color) {
  DrawTexture(screenRect, sprites_.white(), color);
}

void GlUiPainter::DrawSprite(const Rect& screenRect, const Sprite& sprite, const Rect& uv, const Color& tint) {
  DrawTexture(screenRect, sprites_.TextureToDraw(sprite), Multiply(sprite.color, tint), uv);
}

void GlUiPainter::DrawText(const Rect& screenRect, const std::string& text, float fontSize, const Color& color,
                            TextAnchor alignment) {
  const Texture* texture = TextureFitting(screenRect, text, fontSize);
  if (!texture) return;
  const auto width = static_cast<float>(texture->width());
  const auto height = static_cast<float>(texture->height());
  // The spare space is shared out by the anchor's fraction: a picture 61 wide in a rectangle 100
  // wide at fraction 0.5 starts 19.5 in, before rounding.
  const float left = screenRect.x + (screenRect.width - width) * HorizontalFraction(alignment);
  const float bottom = screenRect.y + (screenRect.height - height) * VerticalFraction(alignment);
  // Whole pixels keep the glyphs as sharp as SDL_ttf drew them.
  DrawTexture({std::round(left), std::round(bottom), width, height}, *texture, color);
}

// Returns the text's picture at the rounded size, or at a smaller one if it spills out of the
// rectangle. DrawText and MeasureFitted both use it, so what is measured is what gets drawn. The
// result may be null.
const Texture* GlUiPainter::TextureFitting(const Rect& screenRect, const std::string& text, float fontSize) {
  int size = static_cast<int>(std::lround(fontSize));
  const Texture* texture = text_.TextureFor(text, size);
  // A rectangle without width or height sets no limit, and must not reach the divisions below.
  if (!texture || screenRect.width <= 0 || screenRect.height <= 0) return texture;
  const float overflow = std::max(static_cast<float>(texture->width()) / screenRect.width,
                                  static_cast<float>(texture->height()) / screenRect.height);
  if (overflow <= 1.0f) return texture;
  // Glyph widths do not scale exactly with the size: step down until it fits.
  for (size = static_cast<int>(std::floor(static_cast<float>(size) / overflow)); size > 1; --size) {
    texture = text_.TextureFor(text, size);
    if (!texture || (static_cast<float>(texture->width()) <= screenRect.width &&
                     static_cast<float>(texture->height()) <= screenRect.height))
      return texture;
  }
  // The last picture made is used even if it still spills out.
  return texture;
}

Vector2 GlUiPainter::MeasureFitted(const Rect& screenRect, const std::string& text, float fontSize) {
  const Texture* texture = TextureFitting(screenRect, text, fontSize);
  if (!texture) return {0, 0};
  return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vector2 GlUiPainter::MeasureText(const std::string& text, float fontSize) {
  const Texture* texture = text_.TextureFor(text, static_cast<int>(std::lround(fontSize)));
  if (!texture) return {0, 0};
  return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

void GlUiPainter::DrawTexture(const Rect& screenRect, const Texture& texture, const Color& tint, const Rect& uv,
                               float rotationDegrees) {
  // Only neighbouring quads share a call: textures A, A, B, A take three.
  if (queuedTexture_ != texture.id()) Flush();
  queuedTexture_ = texture.id();
  // Premultiplied to match the blending in Flush: red 1 at alpha 0.5 is stored as 0.5.
  const Vector4 color(tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a);
  const Vector2 center = screenRect.center();
  const float angle = glm::radians(rotationDegrees);
  const float cosine = std::cos(angle), sine = std::sin(angle);
  // uv is y up over the picture; the texture knows which way its rows run.
  auto textureV = [&](float up) { return texture.vBottom() + (texture.vTop() - texture.vBottom()) * up; };
  // Takes 0 or 1 each way, and turns the corner's offset from the centre: at 90 degrees, (10, 0)
  // becomes (0, 10).
  auto corner = [&](float right, float up) {
    const Vector2 offset((right - 0.5f) * screenRect.width, (up - 0.5f) * screenRect.height);
    const Vector2 turned(offset.x * cosine - offset.y * sine, offset.x * sine + offset.y * cosine);
    return Vertex{center + turned, {uv.x + uv.width * right, textureV(uv.y + uv.height * up)}, color};
  };
  const Vertex bottomLeft = corner(0, 0), bottomRight = corner(1, 0), topRight = corner(1, 1), topLeft = corner(0, 1);
  queued_.insert(queued_.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

void GlUiPainter::Flush() {
  // The first quad after Begin gets here with nothing queued, and must not count as a draw call.
  if (queued_.empty()) return;
  // Set on each flush, as other drawing may leave other state. Without the depth test, order alone
  // decides what is on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_->Use();
  shader_->Set("uScreen", screenSize_);
  shader_->Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, queuedTexture_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Gives the buffer new storage each time, so the driver need not wait for earlier draws that
  // still read the old vertices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(queued_.size() * sizeof(Vertex)), queued_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(queued_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  queued_.clear();
}

}  // namespace platform
