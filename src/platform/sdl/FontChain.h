#pragma once
// Text drawn glyph by glyph from a chain of fonts: DejaVu Sans Bold first, and
// for each character it lacks the font fontconfig names for that character
// (Noto for Devanagari, Thai, ...). Runs of characters from one font are drawn
// together and set on a common baseline. Needs SDL_ttf started.
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;
struct _FcConfig;

namespace platform {

class FontChain {
 public:
  // Throws std::runtime_error naming the package when DejaVu Sans is missing.
  FontChain();
  ~FontChain();
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;

  // White glyphs on transparent (RGBA32); lines split at '\n' and centred on each
  // other. nullptr for empty text. The caller frees the surface.
  SDL_Surface* Render(std::string_view utf8, int pixelSize);
  // The font of the chain that draws `codepoint`, or nullptr when none has it.
  TTF_Font* FontFor(char32_t codepoint, int pixelSize);

  static std::string FindPrimaryFile();

 private:
  struct FontFile {
    std::string path;
    int index = 0;
    bool operator<(const FontFile& other) const { return std::tie(path, index) < std::tie(other.path, other.index); }
    bool operator==(const FontFile& other) const = default;
  };
  TTF_Font* Open(const FontFile& file, int pixelSize);
  FontFile FallbackFileFor(char32_t codepoint);

  FontFile primary_;
  _FcConfig* config_ = nullptr;
  std::map<char32_t, FontFile> fallbackOf_;
  std::vector<FontFile> fallbackFiles_;  // in the order found
  std::map<std::pair<FontFile, int>, TTF_Font*> open_;
};

}  // namespace platform
