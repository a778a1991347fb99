#pragma once
// The texts the player reads, by id, in every language the content ships: one
// catalogue per language, `strings/<code>.json` = {"name": "Deutsch", "strings":
// {"hud.level": "Level {number}", ...}}. Texts may hold named placeholders
// ("{number}") that callers fill. A text missing from the current language is
// taken from English; one missing from both is not found, and callers keep their
// literal text. Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class StringTable {
 public:
  using Arguments = std::vector<std::pair<std::string, std::string>>;
  using Strings = std::map<std::string, std::string, std::less<>>;

  static constexpr const char* kEnglish = "en";

  // Reads every catalogue in `folder` (none when it does not exist). Throws
  // ContentError naming the file for a catalogue that is not of the form above.
  static void LoadFolder(const std::filesystem::path& folder);
  static void AddCatalogue(const std::string& code, std::string name, Strings strings);
  static void Clear();

  // Codes of the catalogues, English first, then in alphabetical order.
  static std::vector<std::string> Languages();
  static const std::string& Language();
  // False (and nothing changes) when no catalogue has that code.
  static bool SetLanguage(std::string_view code);
  // The language after the current one, for a button that cycles through them.
  static std::string NextLanguage();
  // The first of the preferred locales ("de_DE.UTF-8", "de-AT", "pt_BR") whose
  // language has a catalogue, by full code first, then by its language part;
  // English when none has.
  static std::string BestLanguageFor(const std::vector<std::string>& locales);

  static std::optional<std::string> Find(std::string_view id);
  // The text of `id` with its placeholders filled, or nullopt when not found or
  // when `arguments` leave one of them unfilled.
  static std::optional<std::string> Lookup(std::string_view id, const Arguments& arguments = {});
  // `pattern` with every "{name}" of `arguments` replaced; unknown names stay as written.
  static std::string Fill(std::string_view pattern, const Arguments& arguments);
  // Every catalogue's strings, for content checks.
  static const Strings* StringsOf(std::string_view code);
};

}  // namespace platform
