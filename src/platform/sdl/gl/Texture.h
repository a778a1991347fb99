#pragma once
// An RGBA texture with premultiplied alpha, as every UI draw expects it.
// Needs a current GL context for its whole life.
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/core/math/Math.h"

namespace platform {

class Texture {
 public:
  // `rgba` holds width * height straight-alpha pixels, top row first; they are
  // premultiplied on upload. nullptr leaves the texture uninitialised (render targets).
  Texture(int width, int height, const std::uint8_t* rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  GLuint id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Texture v of the image's top and bottom edge: images are stored top row first,
  // rendered targets bottom row first.
  float vTop() const { return bottomRowFirst_ ? 1.0f : 0.0f; }
  float vBottom() const { return bottomRowFirst_ ? 0.0f : 1.0f; }
  void MarkBottomRowFirst() { bottomRowFirst_ = true; }

 private:
  GLuint id_ = 0;
  int width_;
  int height_;
  bool bottomRowFirst_ = false;
};

}  // namespace platform
