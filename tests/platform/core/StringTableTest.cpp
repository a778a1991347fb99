/*
 * Checks language choice, text lookup, placeholder filling and catalogue loading. The table is
 * static and shared by the whole process, so the fixture empties it before and after each test and
 * registers three small catalogues: English as the fallback, a German one lacking one of its
 * texts, and a Portuguese one with a single text. Tests then switch the current language and
 * compare what lookups return.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/ContentError.h"
#include "platform/core/StringTable.h"

using platform::StringTable;

namespace {

class StringTableTest : public testing::Test {
 protected:
  StringTableTest() {
    StringTable::Clear();
    StringTable::AddCatalogue("en", "English", {{"hud.level", "Level {number}"}, {"panel.next", "Next"},
                                                {"only.english", "Only here"}});
    StringTable::AddCatalogue("de", "Deutsch", {{"hud.level", "Level {number}"}, {"panel.next", "Weiter"}});
    StringTable::AddCatalogue("pt-BR", "Português", {{"panel.next", "Próximo"}});
  }
  ~StringTableTest() override { StringTable::Clear(); }
};

TEST_F(StringTableTest, PreferredLocalesPickTheFirstShippedLanguage) {
  // Locales are tried in order. Region and encoding are ignored when only the bare language is
  // shipped, so de_DE.UTF-8 gives de; C and POSIX are passed over, and English is the answer when
  // none matches.
  const struct {
    std::vector<std::string> locales;
    const char* language;
  } cases[] = {
      {{"de_DE.UTF-8"}, "de"},         {{"de-AT"}, "de"},          {{"fr_FR.UTF-8", "de_CH"}, "de"},
      {{"pt_BR.UTF-8"}, "pt-BR"},      {{"fr", "C"}, "en"},        {{}, "en"},
      {{"C.UTF-8", "POSIX", "de"}, "de"}, {{"en_GB", "de"}, "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringTable::BestLanguageFor(c.locales), c.language) << testing::PrintToString(c.locales);
}

TEST_F(StringTableTest, TextsComeFromTheCurrentLanguageThenEnglish) {
  ASSERT_TRUE(StringTable::SetLanguage("de"));
  EXPECT_EQ(StringTable::Lookup("panel.next"), "Weiter");
  EXPECT_EQ(StringTable::Lookup("only.english"), "Only here");
  EXPECT_EQ(StringTable::Lookup("no.such.id"), std::nullopt);
  EXPECT_FALSE(StringTable::SetLanguage("fr"));
  EXPECT_EQ(StringTable::Language(), "de");
  EXPECT_EQ(StringTable::Languages(), (std::vector<std::string>{"en", "de", "pt-BR"}));
  EXPECT_EQ(StringTable::NextLanguage(), "pt-BR");
  ASSERT_TRUE(StringTable::SetLanguage("pt-BR"));
  // Languages cycle in the order they were added, so the last leads back to the first.
  EXPECT_EQ(StringTable::NextLanguage(), "en");
}

TEST_F(StringTableTest, PlaceholdersAreFilledByNameAndAnUnfilledOneIsNotShown) {
  EXPECT_EQ(StringTable::Lookup("hud.level", {{"number", "12"}}), "Level 12");
  EXPECT_EQ(StringTable::Lookup("hud.level"), std::nullopt);
  EXPECT_EQ(StringTable::Fill("{a}-{b}-{a}", {{"b", "2"}, {"a", "1"}}), "1-2-1");
  EXPECT_EQ(StringTable::Fill("{open", {{"open", "x"}}), "{open");
  // Inserted values are not scanned again, so braces inside them stay as text.
  EXPECT_EQ(StringTable::Fill("Zeit {time}", {{"time", "{wrong}"}}), "Zeit {wrong}");
}

TEST_F(StringTableTest, ACatalogueOfTheWrongShapeIsNamedInOneError) {
  const auto folder = testing::TempDir() + "strings_bad";
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(folder + "/xx.json") << R"({"name": "X", "strings": {"a": 3}})";
  try {
    StringTable::LoadFolder(folder);
    FAIL() << "a number as a text was read";
  } catch (const platform::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("xx.json"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("\"a\""), std::string::npos) << error.what();
  }
  std::filesystem::remove_all(folder);
  EXPECT_NO_THROW(StringTable::LoadFolder(folder));  // no folder: no languages but those there are
}

}  // namespace
