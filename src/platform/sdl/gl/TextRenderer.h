#pragma once
// Text pictures for the UI: SDL2_ttf renders each (string, pixel size) once into a
// white texture, which the UI tints with the caller's colour; pictures unused for
// a while are dropped. The font is DejaVu Sans Bold, and for the characters it
// lacks whichever font fontconfig finds for them (FontChain).
// Needs a current GL context for its whole life.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdl/FontChain.h"
#include "platform/sdl/gl/Texture.h"

namespace platform {

class TextRenderer {
 public:
  // Throws std::runtime_error naming the missing font when fontconfig has no DejaVu Sans.
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The picture of `text` (lines split at '\n', centred on each other), or nullptr
  // for empty text. Valid until the next EndFrame.
  const Texture* TextureFor(std::string_view text, int pixelSize);
  // Drops pictures not used during the last few hundred frames.
  void EndFrame();

  static std::string FindFontFile() { return FontChain::FindPrimaryFile(); }
  std::size_t cachedCount() const { return cache_.size(); }

 private:
  struct Entry {
    std::unique_ptr<Texture> texture;
    long lastUsedFrame = 0;
  };
  bool ownsTtf_ = false;
  std::unique_ptr<FontChain> fonts_;
  std::map<std::string, Entry, std::less<>> cache_;
  long frame_ = 0;
};

}  // namespace platform
