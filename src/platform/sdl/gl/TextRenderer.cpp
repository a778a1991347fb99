/*
 * Keeps rendered strings as textures, stamped with the frame that last asked for them. TextureFor
 * refreshes the stamp or renders anew, and EndFrame advances the count and drops stale entries.
 */
#include "platform/sdl/gl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

constexpr long kUnusedFramesKept = 300;

// The separator keeps size and text apart: without it, "3x" at size 12 and "x" at size 123 would
// share a key.
std::string CacheKey(std::string_view text, int pixelSize) {
  return std::to_string(pixelSize) + '\x1f' + std::string(text);
}

}  // namespace

TextRenderer::TextRenderer() {
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf (") + TTF_GetError() + ")");
    ownsTtf_ = true;
  }
  fonts_ = std::make_unique<FontChain>();
}

// Fonts must close before SDL_ttf shuts down, and only if this object started it.
TextRenderer::~TextRenderer() {
  cache_.clear();
  fonts_.reset();
  if (ownsTtf_) TTF_Quit();
}

const Texture* TextRenderer::TextureFor(std::string_view text, int pixelSize) {
  if (text.empty()) return nullptr;
  // Clamped before the key is made, so sizes 2 and 4 share one picture.
  pixelSize = std::clamp(pixelSize, 4, 512);
  const std::string key = CacheKey(text, pixelSize);
  if (auto found = cache_.find(key); found != cache_.end()) {
    found->second.lastUsedFrame = frame_;
    return found->second.texture.get();
  }
  SDL_Surface* rgba = fonts_->Render(text, pixelSize);
  if (!rgba) return nullptr;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  // Surface rows may be padded to `pitch` bytes, while Texture wants them tightly packed.
  for (int row = 0; row < rgba->h; ++row)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                rgba->w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(row) * rgba->w * 4);
  auto texture = std::make_unique<Texture>(rgba->w, rgba->h, pixels.data());
  SDL_FreeSurface(rgba);
  Entry& entry = cache_[key];
  entry.texture = std::move(texture);
  entry.lastUsedFrame = frame_;
  return entry.texture.get();
}

void TextRenderer::EndFrame() {
  ++frame_;
  // A picture last used in frame 0 goes when the count reaches 301.
  std::erase_if(cache_, [&](const auto& item) { return frame_ - item.second.lastUsedFrame > kUnusedFramesKept; });
}

}  // namespace platform
