/*
 * Sets up the framebuffers of an offscreen target and moves the finished picture out of them. The
 * constructor picks one of two layouts by sample count: multisampled renderbuffers with a separate
 * resolve framebuffer, or one framebuffer straight over the texture. A frame goes through
 * BindForDrawing, the draws and Resolve; only then do PresentToWindow and ReadResolvedPixels find
 * the new picture, as both read the resolve framebuffer. These last three leave framebuffer 0
 * bound, so drawing again needs another BindForDrawing.
 */
#include "platform/sdl/gl/RenderTarget.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

RenderTarget::RenderTarget(int width, int height, int samples) : width_(width), height_(height) {
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // If the driver offers 4 samples, a request for 8 gives 4 and a request for 0 gives 1.
  samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));

  resolved_ = std::make_unique<Texture>(width, height, nullptr);
  resolved_->MarkBottomRowFirst();
  glGenFramebuffers(1, &resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolved_->id(), 0);
  // Without multisampling the frame is drawn straight into the texture: a
  // resolve would only copy every pixel once more.
  if (samples_ == 1) AttachDepth(resolveFramebuffer_, 0);
  const bool resolveComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // With one sample there is no second framebuffer, so the resolve framebuffer's status decides
  // alone.
  bool drawComplete = resolveComplete;
  if (samples_ > 1) {
    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    AttachDepth(drawFramebuffer_, samples_);
    drawComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!drawComplete || !resolveComplete) throw std::runtime_error("the driver refuses an offscreen render target");
}

// Leaves `framebuffer` bound, which the constructor's status check right after it relies on. The
// constructor calls it once per target, so depthBuffer_ is never overwritten.
void RenderTarget::AttachDepth(GLuint framebuffer, int samples) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  // The depth samples must match the colour attachment's or the framebuffer is incomplete; 0 asks
  // for plain single-sampled storage to go with the texture.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
}

RenderTarget::~RenderTarget() {
  // Names still 0, as the draw framebuffer and colour buffer are with one sample, are ignored by
  // GL.
  glDeleteFramebuffers(1, &drawFramebuffer_);
  glDeleteFramebuffers(1, &resolveFramebuffer_);
  glDeleteRenderbuffers(1, &colorBuffer_);
  glDeleteRenderbuffers(1, &depthBuffer_);
}

void RenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? drawFramebuffer_ : resolveFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::Resolve() const {
  if (samples_ == 1) return;  // drawn into the texture already
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  // Resolving samples needs source and destination rectangles of the same size, so any scaling
  // waits for PresentToWindow.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::PresentToWindow(int windowWidth, int windowHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> RenderTarget::ReadResolvedPixels() const {
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // GL returns the bottom row first: with a height of 3, output row 0 is copied from row 2 and
  // output row 2 from row 0.
  for (int row = 0; row < height_; ++row)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * (height_ - 1 - row)), rowBytes,
                topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes * row));
  return topDown;
}

}  // namespace platform
