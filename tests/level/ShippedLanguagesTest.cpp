#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "ShippedTown.h"
#include "audio/LanguageSetting.h"
#include "level/HintGuide.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Text.h"

using platform::StringTable;

namespace {

// The shipped catalogues, read before the scene is built (as the game does).
struct ShippedCatalogues {
  ShippedCatalogues() {
    StringTable::Clear();
    StringTable::LoadFolder(std::filesystem::path(TOWNSPOT_DEFAULT_ASSETS) / "strings");
  }
  ~ShippedCatalogues() { StringTable::Clear(); }
};

class ShippedLanguages : private ShippedCatalogues, public level_test::ShippedTown {
 protected:
  std::string ShownText(const std::string& objectName) { return Object(objectName).GetComponent<platform::Text>()->text; }
};

// Words need an id; marks and counts ("0/4", "✓", "★") do not.
bool HasWords(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isalpha(c)) return true;
    // Non-ASCII outside the symbol blocks (U+2000..U+2BFF start with E2) counts as a letter.
    if (c >= 0xC3 && c != 0xE2) return true;
  }
  return false;
}

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> names;
  const std::regex placeholder(R"(\{(\w+)\})");
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

TEST_F(ShippedLanguages, EveryTextWithWordsHasAnIdThatEveryLanguageTranslates) {
  const StringTable::Strings* english = StringTable::StringsOf("en");
  ASSERT_NE(english, nullptr);
  std::vector<std::string> literal;
  for (platform::Text* text : scene().FindObjectsOfType<platform::Text>(true)) {
    if (text->textId.empty()) {
      if (HasWords(text->text)) literal.push_back(text->gameObject().name() + ": \"" + text->text + "\"");
    } else {
      EXPECT_TRUE(english->contains(text->textId)) << text->gameObject().name() << " names " << text->textId;
    }
  }
  EXPECT_TRUE(literal.empty()) << "texts without a string id (give them one and a catalogue entry):\n"
                               << testing::PrintToString(literal);

  ASSERT_GE(StringTable::Languages().size(), 2u);
  for (const std::string& code : StringTable::Languages()) {
    SCOPED_TRACE(code);
    const StringTable::Strings* strings = StringTable::StringsOf(code);
    for (const auto& [id, text] : *english) {
      const auto translated = strings->find(id);
      ASSERT_NE(translated, strings->end()) << "no text for " << id;
      EXPECT_EQ(Placeholders(translated->second), Placeholders(text)) << id;
    }
    for (const auto& [id, text] : *strings) EXPECT_TRUE(english->contains(id)) << id << " is not an English id";
  }
}

// The language button of the settings panel, pressed through the pointer, shows
// every text in the next language at once (the panel, the HUD, the task cards'
// model names) and stores the choice, which the next start then takes.
TEST_F(ShippedLanguages, TheLanguageButtonSwitchesEveryTextAtOnceAndIsStored) {
  ASSERT_EQ(StringTable::Language(), "en");
  const std::string englishName = Object("Name").GetComponent<platform::Text>()->text;
  Tap(CentreOf("SettingsButton"));
  ASSERT_TRUE(Object("SettingsPanel").activeInHierarchy());
  EXPECT_EQ(ShownText("settings_title"), "Settings");
  EXPECT_EQ(ShownText("LevelNumber"), "Level 1");

  Tap(CentreOf("LanguageButton"));
  EXPECT_EQ(StringTable::Language(), "de");
  EXPECT_EQ(platform::PlayerPrefs::GetString(LanguageSetting::key), "de");
  EXPECT_EQ(ShownText("settings_title"), "Einstellungen");
  EXPECT_EQ(ShownText("settings_language_value"), "Deutsch");
  EXPECT_EQ(ShownText("settings_sfx_on_text"), "AN");
  EXPECT_EQ(ShownText("Title"), "Level geschafft!");       // on the hidden level-complete panel
  EXPECT_EQ(ShownText("LevelNumber"), "Level 1");           // filled in by the game, kept through the switch
  const std::string germanName = Object("Name").GetComponent<platform::Text>()->text;
  EXPECT_NE(germanName, englishName);
  EXPECT_EQ(StringTable::Lookup(Object("Name").GetComponent<platform::Text>()->textId), germanName);

  Tap(CentreOf("LanguageButton"));
  EXPECT_EQ(StringTable::Language(), "en");
  EXPECT_EQ(ShownText("settings_title"), "Settings");
  EXPECT_EQ(Object("Name").GetComponent<platform::Text>()->text, englishName);

  EXPECT_EQ(LanguageSetting::StartLanguage("de", {"en_US.UTF-8"}), "de");      // the stored choice wins
  EXPECT_EQ(LanguageSetting::StartLanguage("", {"de_AT.UTF-8", "en"}), "de");  // else the system's
  EXPECT_EQ(LanguageSetting::StartLanguage("xx", {"fr_FR"}), "en");            // a stale choice falls back
}

bool EndsWithAPlaceOf(const std::string& clue, const std::string& code) {
  for (const auto& [id, place] : *StringTable::StringsOf(code))
    if (id.starts_with("place.") && clue.ends_with(" " + place)) return true;
  return false;
}

// The texts the game writes itself (the hint's clue and button, the level list's
// captions) follow a language change too, the clue as a whole sentence.
TEST_F(ShippedLanguages, TextsTheGameWritesFollowTheLanguage) {
  HintGuide& hints = *scene().FindObjectOfType<HintGuide>();
  Tap(CentreOf("HintButton"));
  ASSERT_EQ(hints.step(), HintGuide::Step::Clue);
  const std::string englishClue = hints.clue();
  EXPECT_TRUE(EndsWithAPlaceOf(englishClue, "en")) << englishClue;
  EXPECT_EQ(hints.buttonLabel->text, "Show me");
  EXPECT_EQ(hints.clueText->text, englishClue);

  Tap(CentreOf("SettingsButton"));
  Tap(CentreOf("LanguageButton"));
  ASSERT_EQ(StringTable::Language(), "de");
  Tap({4, 480});  // beside the card: closes the panel
  ASSERT_FALSE(Object("SettingsPanel").activeInHierarchy());
  std::string germanModel;  // on the model's task card
  for (const auto& card : game()._uiManger->element_List)
    if (card && card->_itemType == hints.model()) germanModel = card->name_text->text;
  ASSERT_FALSE(englishClue.starts_with(germanModel + " ")) << germanModel;
  EXPECT_TRUE(hints.clue().starts_with(germanModel + " ")) << hints.clue();
  EXPECT_TRUE(EndsWithAPlaceOf(hints.clue(), "de")) << hints.clue();
  EXPECT_FALSE(EndsWithAPlaceOf(hints.clue(), "en")) << hints.clue();
  EXPECT_EQ(hints.clueText->text, hints.clue());
  EXPECT_EQ(hints.buttonLabel->text, "Zeigen");

  Tap(CentreOf("LevelListButton"));
  ASSERT_TRUE(Object("LevelListPanel").activeInHierarchy());
  EXPECT_EQ(ShownText("TodayCaption"), "Heute   neue Serie");
  EXPECT_EQ(ShownText("BackCaption"), "Zurück zu Level 1");
  EXPECT_EQ(ShownText("LevelListEmpty"), "Geschaffte Level stehen hier.");

  ASSERT_TRUE(StringTable::SetLanguage("en"));
  platform::Text::LocalizeAll(scene());
  Step();
  EXPECT_EQ(ShownText("TodayCaption"), "Today   new streak");
  EXPECT_EQ(hints.clue(), englishClue);
}

}  // namespace
