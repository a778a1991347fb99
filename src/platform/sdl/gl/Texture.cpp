/*
 * Uploads pixels to a GL texture it owns and deletes with itself, working on a premultiplied copy
 * so the caller's buffer stays untouched.
 */
#include "platform/sdl/gl/Texture.h"

#include <vector>

namespace platform {

Texture::Texture(int width, int height, const std::uint8_t* rgba) : width_(width), height_(height) {
  std::vector<std::uint8_t> premultiplied;
  if (rgba) {
    premultiplied.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    // Integer division rounds down: 200 at alpha 128 becomes 100. Alpha itself is left alone.
    for (std::size_t i = 0; i < premultiplied.size(); i += 4)
      for (int c = 0; c < 3; ++c) premultiplied[i + c] = static_cast<std::uint8_t>(premultiplied[i + c] * premultiplied[i + 3] / 255);
  }
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba ? premultiplied.data() : nullptr);
  // No mipmaps are uploaded, so GL's default mipmapped minifying filter would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::~Texture() { glDeleteTextures(1, &id_); }

}  // namespace platform
