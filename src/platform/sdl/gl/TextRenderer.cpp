#include "platform/sdl/gl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

constexpr long kUnusedFramesKept = 300;
constexpr const char* kFontPattern = "DejaVu Sans:bold";

std::string CacheKey(std::string_view text, int pixelSize) {
  return std::to_string(pixelSize) + '\x1f' + std::string(text);
}

}  // namespace

std::string TextRenderer::FindFontFile() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFontPattern));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  if (match) {
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    // fontconfig always offers some font; only DejaVu has the glyphs and metrics we lay out for.
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(family)).starts_with("DejaVu Sans") &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

TextRenderer::TextRenderer() : fontFile_(FindFontFile()) {
  if (fontFile_.empty()) throw std::runtime_error("font DejaVu Sans not found (install fonts-dejavu-core)");
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf (") + TTF_GetError() + ")");
    ownsTtf_ = true;
  }
}

TextRenderer::~TextRenderer() {
  cache_.clear();
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (ownsTtf_) TTF_Quit();
}

TTF_Font* TextRenderer::FontOfSize(int pixelSize) {
  if (auto found = fonts_.find(pixelSize); found != fonts_.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font) throw std::runtime_error("cannot open font " + fontFile_ + " (" + TTF_GetError() + ")");
  TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  fonts_[pixelSize] = font;
  return font;
}

const Texture* TextRenderer::TextureFor(std::string_view text, int pixelSize) {
  if (text.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  const std::string key = CacheKey(text, pixelSize);
  if (auto found = cache_.find(key); found != cache_.end()) {
    found->second.lastUsedFrame = frame_;
    return found->second.texture.get();
  }
  const std::string line(text);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(FontOfSize(pixelSize), line.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!rendered) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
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
  std::erase_if(cache_, [&](const auto& item) { return frame_ - item.second.lastUsedFrame > kUnusedFramesKept; });
}

}  // namespace platform
