/*
 * Holds the loaded catalogues and the current language in one shared state and answers text
 * queries from it. Loading turns each JSON file into a catalogue keyed by its file stem.
 * SetLanguage accepts just the codes already loaded, so catalogues have to be in place before a
 * language is chosen. Lookup builds on Find, which picks the text, and Fill, which puts the
 * arguments in.
 */
#include "platform/core/StringTable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"

namespace platform {
namespace {

struct Catalogue {
  std::string name;
  StringTable::Strings strings;
};

struct Tables {
  std::map<std::string, Catalogue, std::less<>> catalogues;
  // English is current from the start, even while no catalogue is loaded, so Language() may name a
  // code that has none.
  std::string language = StringTable::kEnglish;
};

Tables& State() {
  static Tables tables;
  return tables;
}

// "de_DE.UTF-8" and "de-de" both become "de-DE"; "C" and "POSIX" become "".
std::string NormalisedLocale(std::string locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale == "C" || locale == "POSIX") return {};
  std::replace(locale.begin(), locale.end(), '_', '-');
  const std::size_t dash = locale.find('-');
  // Without a dash, `dash` is npos and the whole code is lowered: "DE" gives "de". With one, what
  // follows it is raised: "pt-br" gives "pt-BR".
  for (std::size_t i = 0; i < locale.size(); ++i) {
    const auto c = static_cast<unsigned char>(locale[i]);
    locale[i] = static_cast<char>(i < dash ? std::tolower(c) : std::toupper(c));
  }
  return locale;
}

Catalogue ReadCatalogue(const std::filesystem::path& file) {
  std::ifstream in(file);
  // With exceptions off, a file that is unreadable or malformed parses to a discarded value, which
  // is no object and so ends in the ContentError below.
  nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (!document.is_object() || !document.contains("strings") || !document["strings"].is_object())
    throw ContentError(file.string() + ": expected {\"name\": \"...\", \"strings\": {\"id\": \"text\", ...}}");
  Catalogue catalogue;
  catalogue.name = document.value("name", file.stem().string());
  for (const auto& [id, text] : document["strings"].items()) {
    if (!text.is_string()) throw ContentError(file.string() + ": the text of \"" + id + "\" must be a string");
    catalogue.strings.emplace(id, text.get<std::string>());
  }
  return catalogue;
}

}  // namespace

void StringTable::LoadFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // The error_code overload answers false for a missing folder instead of throwing.
  if (!std::filesystem::is_directory(folder, error)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    Catalogue catalogue = ReadCatalogue(entry.path());
    // The stem has to be in the form NormalisedLocale produces, such as "pt-BR", for
    // BestLanguageFor to find it.
    AddCatalogue(entry.path().stem().string(), std::move(catalogue.name), std::move(catalogue.strings));
  }
}

void StringTable::AddCatalogue(const std::string& code, std::string name, Strings strings) {
  // A catalogue already held under this code is replaced whole; its strings are not merged.
  State().catalogues[code] = Catalogue{std::move(name), std::move(strings)};
}

void StringTable::Clear() { State() = Tables{}; }

std::vector<std::string> StringTable::Languages() {
  std::vector<std::string> codes;
  for (const auto& [code, catalogue] : State().catalogues) codes.push_back(code);
  // The map yields its codes sorted, and the stable partition keeps that order behind English: de,
  // en, fr becomes en, de, fr.
  std::stable_partition(codes.begin(), codes.end(), [](const std::string& code) { return code == kEnglish; });
  return codes;
}

const std::string& StringTable::Language() { return State().language; }

bool StringTable::SetLanguage(std::string_view code) {
  if (!State().catalogues.contains(code)) return false;
  State().language = std::string(code);
  return true;
}

std::string StringTable::NextLanguage() {
  const std::vector<std::string> codes = Languages();
  if (codes.empty()) return Language();
  auto current = std::find(codes.begin(), codes.end(), Language());
  // The increment runs just when the current code was found. From the last code, or from one not
  // listed, the cycle restarts at the front.
  if (current == codes.end() || ++current == codes.end()) return codes.front();
  return *current;
}

std::string StringTable::BestLanguageFor(const std::vector<std::string>& locales) {
  for (const std::string& locale : locales) {
    const std::string code = NormalisedLocale(locale);
    if (code.empty()) continue;
    if (State().catalogues.contains(code)) return code;
    // The order of locales outranks exactness: for "de-AT" then "fr", a "de" catalogue wins over
    // "fr".
    const std::string language = code.substr(0, code.find('-'));
    if (State().catalogues.contains(language)) return language;
  }
  return kEnglish;
}

std::optional<std::string> StringTable::Find(std::string_view id) {
  for (const std::string_view code : {std::string_view(State().language), std::string_view(kEnglish)}) {
    const auto catalogue = State().catalogues.find(code);
    if (catalogue == State().catalogues.end()) continue;
    if (auto text = catalogue->second.strings.find(id); text != catalogue->second.strings.end()) return text->second;
  }
  return std::nullopt;
}

std::optional<std::string> StringTable::Lookup(std::string_view id, const Arguments& arguments) {
  std::optional<std::string> pattern = Find(id);
  if (!pattern) return std::nullopt;
  std::string filled = Fill(*pattern, arguments);
  // Fill leaves unknown placeholders as written, so a remaining "{" with a later "}" means one was
  // not filled. A lone "{" passes.
  const std::size_t open = filled.find('{');
  if (open != std::string::npos && filled.find('}', open) != std::string::npos) return std::nullopt;
  return filled;
}

std::string StringTable::Fill(std::string_view pattern, const Arguments& arguments) {
  std::string filled;
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    // A missing "{" makes `close` npos too, so one test ends the loop for both cases.
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) break;
    filled += pattern.substr(at, open - at);
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const auto argument = std::find_if(arguments.begin(), arguments.end(), [&](const auto& a) { return a.first == name; });
    filled += argument != arguments.end() ? std::string_view(argument->second) : pattern.substr(open, close - open + 1);
    // For "Level {number}", open is 6 and close 13, so `at` becomes 14, the end. Inserted values
    // are not scanned again for placeholders.
    at = close + 1;
  }
  if (at < pattern.size()) filled += pattern.substr(at);
  return filled;
}

// The pointer refers into the shared state, so it must not be kept across Clear.
const StringTable::Strings* StringTable::StringsOf(std::string_view code) {
  const auto catalogue = State().catalogues.find(code);
  return catalogue == State().catalogues.end() ? nullptr : &catalogue->second.strings;
}

}  // namespace platform
