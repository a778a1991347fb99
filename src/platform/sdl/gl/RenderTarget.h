#pragma once
// An offscreen colour + depth target and the texture it resolves into (with one
// sample, the texture is drawn into directly). The frame and the model icons are drawn into one of these; the resolved
// texture is what the window shows and what a screenshot reads.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/gl/Texture.h"

namespace platform {

class RenderTarget {
 public:
  // `samples` is clamped to what the driver offers (1 means no multisampling).
  RenderTarget(int width, int height, int samples);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

  // Binds the framebuffer to draw into and sets the viewport to the whole target.
  void BindForDrawing() const;
  // Resolves the samples into resolvedTexture().
  void Resolve() const;
  // Copies the resolved picture to the window's framebuffer (0), scaled to its size.
  void PresentToWindow(int windowWidth, int windowHeight) const;
  // RGBA pixels of the resolved picture, top row first.
  std::vector<std::uint8_t> ReadResolvedPixels() const;

  Texture& resolvedTexture() const { return *resolved_; }
  // Hands the resolved texture over to the caller; the target is unusable afterwards.
  std::unique_ptr<Texture> TakeResolvedTexture() { return std::move(resolved_); }

 private:
  void AttachDepth(GLuint framebuffer, int samples);

  int width_, height_, samples_;
  GLuint drawFramebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  GLuint resolveFramebuffer_ = 0;
  std::unique_ptr<Texture> resolved_;
};

}  // namespace platform
