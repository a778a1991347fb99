/*
 * Draws a string into one surface, changing font wherever the current one lacks a character.
 * Render decodes the text, asks FontFor about each character, renders runs that share a font, then
 * places those runs on a canvas line by line. FontFor tries the primary font, then the fallbacks
 * already found, and fontconfig last. Search results and opened fonts are kept until the
 * destructor, which closes the fonts and so must run while SDL_ttf is still started.
 */
#include "platform/sdl/FontChain.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace platform {
namespace {

constexpr const char* kPrimaryPattern = "DejaVu Sans:bold";
constexpr const char* kFallbackPattern = "sans-serif:bold";

// The lead byte's high bits give the sequence length, and the mask strips them. For C3 A9 the
// length is 2, the lead leaves 3, and 3 * 64 + 0x29 gives U+00E9.
std::u32string Decoded(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
    // A stray byte or a sequence cut off by the end of the text becomes one replacement character.
    // Moving on by a single byte lets decoding pick up again at the next valid lead.
    if (length == 0 || i + length > utf8.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += code;
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// The reverse of Decoded, needed because SDL_ttf takes its text as UTF-8. U+00E9 is below 0x800,
// so it becomes C0 | 3 and 80 | 0x29, which is C3 A9.
std::string Encoded(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A stretch of text drawn in one font. The font belongs to open_; the surface belongs to Render,
// which frees it after placing it.
struct Run {
  TTF_Font* font;
  SDL_Surface* surface;
};

// Width is the sum of the runs, while ascent and descent are the largest among them, so every run
// fits around one baseline.
struct Line {
  std::vector<Run> runs;
  int width = 0, ascent = 0, descent = 0;
};

}  // namespace

// Returns an empty string when fontconfig cannot load or its best match is another family. It
// loads and frees a configuration of its own, so it works without a FontChain object.
std::string FontChain::FindPrimaryFile() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kPrimaryPattern));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  if (match) {
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    // fontconfig always offers some font; only DejaVu has the metrics we lay out for.
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(family)).starts_with("DejaVu Sans") &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    // The family and path strings live inside the match, so the path had to be copied into file
    // before this.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

FontChain::FontChain() : primary_{FindPrimaryFile(), 0}, config_(FcInitLoadConfigAndFonts()) {
  if (primary_.path.empty()) throw std::runtime_error("font DejaVu Sans not found (install fonts-dejavu-core)");
}

FontChain::~FontChain() {
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  if (config_) FcConfigDestroy(config_);
}

// Keeps one open font per file, face index and pixel size. The primary font either opens or
// throws, so callers use it without a null check; a fallback that failed is remembered and not
// tried again.
TTF_Font* FontChain::Open(const FontFile& file, int pixelSize) {
  const auto key = std::make_pair(file, pixelSize);
  if (auto found = open_.find(key); found != open_.end()) return found->second;
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
  if (!font && file.path == primary_.path)
    throw std::runtime_error("cannot open font " + file.path + " (" + TTF_GetError() + ")");
  open_[key] = font;  // a fallback that does not open stays nullptr: the first font draws its boxes
  return font;
}

// Finds a font file for one character through fontconfig. An empty result is cached as well, so a
// character that no font has costs a single search.
FontChain::FontFile FontChain::FallbackFileFor(char32_t codepoint) {
  if (auto found = fallbackOf_.find(codepoint); found != fallbackOf_.end()) return found->second;
  FontFile file;
  if (config_) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFallbackPattern));
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* fonts = FcFontSort(config_, pattern, FcFalse, nullptr, &result)) {
      // The list is sorted by closeness to the pattern, which does not promise that a font has the
      // character. The first one whose character set really contains it is taken.
      for (int i = 0; i < fonts->nfont && file.path.empty(); ++i) {
        FcCharSet* has = nullptr;
        FcChar8* path = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, codepoint) ||
            FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
          continue;
        // Picks the face inside a collection file; index stays 0 when the pattern has none.
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        file = {reinterpret_cast<const char*>(path), index};
      }
      FcFontSetDestroy(fonts);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
  }
  fallbackOf_[codepoint] = file;
  return file;
}

TTF_Font* FontChain::FontFor(char32_t codepoint, int pixelSize) {
  TTF_Font* primary = Open(primary_, pixelSize);
  // The older SDL_ttf call takes 16 bits, so a character above 0xFFFF, such as an emoji, needs the
  // 32-bit one.
  if (codepoint > 0xFFFF ? TTF_GlyphIsProvided32(primary, codepoint) : TTF_GlyphIsProvided(primary, static_cast<Uint16>(codepoint)))
    return primary;
  // A fallback already in use usually has the neighbours of a character too; asking
  // fontconfig costs far more than asking the fonts at hand.
  if (!fallbackOf_.contains(codepoint))
    for (const FontFile& known : fallbackFiles_)
      if (TTF_Font* font = Open(known, pixelSize); font && TTF_GlyphIsProvided32(font, codepoint)) return font;
  const FontFile file = FallbackFileFor(codepoint);
  if (file.path.empty()) return nullptr;
  // Remembered for the loop above: after the first Thai character has found its font, the next
  // ones are usually met there without another search.
  if (std::find(fallbackFiles_.begin(), fallbackFiles_.end(), file) == fallbackFiles_.end()) fallbackFiles_.push_back(file);
  TTF_Font* font = Open(file, pixelSize);
  // The font may have failed to open, or may disagree with fontconfig about its characters, so it
  // is asked directly.
  return font && TTF_GlyphIsProvided32(font, codepoint) ? font : nullptr;
}

SDL_Surface* FontChain::Render(std::string_view utf8, int pixelSize) {
  const std::u32string text = Decoded(utf8);
  TTF_Font* primary = Open(primary_, pixelSize);
  std::vector<Line> lines(1);
  // Renders the collected run onto the end of the last line and empties it. A run that fails to
  // render is left out, and the rest of the text still appears.
  auto flush = [&](TTF_Font* font, std::u32string& run) {
    if (run.empty()) return;
    if (font) {
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, Encoded(run).c_str(), SDL_Color{255, 255, 255, 255})) {
        Line& line = lines.back();
        line.runs.push_back({font, surface});
        line.width += surface->w;
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
        // What the surface has below the baseline: height 38 with ascent 30 leaves 8.
        line.descent = std::max(line.descent, surface->h - TTF_FontAscent(font));
      }
    }
    run.clear();
  };
  std::u32string run;
  TTF_Font* runFont = primary;
  for (char32_t c : text) {
    if (c == U'\n') {
      flush(runFont, run);
      lines.emplace_back();
      continue;
    }
    // A character no font has is drawn by the first font, as its missing-glyph box.
    TTF_Font* font = FontFor(c, pixelSize);
    if (!font) font = primary;
    if (font != runFont) {
      flush(runFont, run);
      runFont = font;
    }
    run += c;
  }
  // The last run has no newline or font change after it to flush it.
  flush(runFont, run);

  int width = 0, height = 0;
  for (Line& line : lines) {
    // A blank line takes the primary font's height so that it keeps its space. SDL_ttf reports
    // descent as a negative number, hence the sign.
    if (line.runs.empty()) line.ascent = TTF_FontAscent(primary), line.descent = -TTF_FontDescent(primary);
    width = std::max(width, line.width);
    height += line.ascent + line.descent;
  }
  // Text made only of newlines has height but no width, so it gives nullptr as empty text does.
  SDL_Surface* canvas = width > 0 && height > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
  // Transparent white rather than black, so smoothing at glyph edges does not mix in a dark
  // fringe.
  if (canvas) SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  int top = 0;
  for (Line& line : lines) {
    // Centres the line: 120 wide on a canvas of 200 starts at 40.
    int x = (width - line.width) / 2;
    for (Run& piece : line.runs) {
      if (canvas) {
        // Lines up the baselines: a font with ascent 24 in a line with ascent 30 is set 6 pixels
        // lower.
        SDL_Rect at{x, top + line.ascent - TTF_FontAscent(piece.font), piece.surface->w, piece.surface->h};
        // Copies the pixels with their alpha; blending would mix them with the canvas instead.
        SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(piece.surface, nullptr, canvas, &at);
      }
      x += piece.surface->w;
      // Done even without a canvas, so the surfaces are released when its creation fails.
      SDL_FreeSurface(piece.surface);
    }
    top += line.ascent + line.descent;
  }
  return canvas;
}

}  // namespace platform
