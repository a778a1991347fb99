#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/sdl/FontChain.h"

namespace {

// One character in UTF-8.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

int InkedPixels(SDL_Surface* surface) {
  int inked = 0;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      inked += static_cast<const Uint8*>(surface->pixels)[y * surface->pitch + x * 4 + 3] > 64 ? 1 : 0;
  return inked;
}

class FontChainTest : public testing::Test {
 protected:
  FontChainTest() { TTF_Init(); }
  ~FontChainTest() override { TTF_Quit(); }
};

// Scripts DejaVu Sans Bold has no glyphs for: each character comes from a font of
// the chain that has it, and draws ink of its own, so the line shows no box.
TEST_F(FontChainTest, ScriptsTheFirstFontLacksAreDrawnGlyphByGlyphFromFontsThatHaveThem) {
  platform::FontChain fonts;
  TTF_Font* primary = fonts.FontFor(U'A', 32);
  ASSERT_NE(primary, nullptr);
  const struct {
    const char* script;
    std::u32string line;
  } cases[] = {
      {"Devanagari", U"\u0928\u092E\u0938\u094D\u0924\u0947"},  // namaste
      {"Thai", U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"},          // sawasdee
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::string utf8;
    for (char32_t glyph : c.line) {
      TTF_Font* font = fonts.FontFor(glyph, 32);
      ASSERT_NE(font, nullptr) << "no font draws U+" << std::hex << static_cast<int>(glyph);
      EXPECT_NE(font, primary) << "DejaVu was expected to lack U+" << std::hex << static_cast<int>(glyph);
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, glyph));
      utf8 += Utf8(glyph);
    }
    for (char32_t glyph : c.line) {
      // Vowel signs and marks alone have ink too (drawn on the dotted circle or bare).
      SDL_Surface* alone = fonts.Render(Utf8(glyph), 32);
      ASSERT_NE(alone, nullptr);
      EXPECT_GT(InkedPixels(alone), 0) << "U+" << std::hex << static_cast<int>(glyph) << " draws nothing";
      SDL_FreeSurface(alone);
    }
    // Mixed with Latin on one line: both parts are drawn, side by side.
    SDL_Surface* latin = fonts.Render("Level 1 ", 32);
    SDL_Surface* script = fonts.Render(utf8, 32);
    SDL_Surface* mixed = fonts.Render("Level 1 " + utf8, 32);
    ASSERT_TRUE(latin && script && mixed);
    EXPECT_GE(mixed->w, latin->w + script->w - 4);
    EXPECT_GE(InkedPixels(mixed), InkedPixels(latin) + InkedPixels(script) * 9 / 10);
    for (SDL_Surface* surface : {latin, script, mixed}) SDL_FreeSurface(surface);
  }
}

TEST_F(FontChainTest, LinesAreStackedAndEmptyTextDrawsNothing) {
  platform::FontChain fonts;
  SDL_Surface* one = fonts.Render("Sound", 24);
  SDL_Surface* two = fonts.Render("Sound\nMusik", 24);
  ASSERT_TRUE(one && two);
  EXPECT_GE(two->h, 2 * one->h - 2);
  EXPECT_EQ(fonts.Render("", 24), nullptr);
  SDL_FreeSurface(one);
  SDL_FreeSurface(two);
}

}  // namespace
