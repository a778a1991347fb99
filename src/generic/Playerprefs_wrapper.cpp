/*
 * Stores and reads currency amounts and flags in the platform's preference store, where currency
 * reads fall back to a default instead of throwing and flags are kept as integers.
 */
#include "generic/Playerprefs_wrapper.h"

#include <string>

#include "generic/NumberText.h"
#include "platform/store/PlayerPrefs.h"

namespace Generic {

bool Playerprefs_wrapper::IsExist(std::string_view key) { return platform::PlayerPrefs::HasKey(key); }

void Playerprefs_wrapper::SetIdleCurrency(std::string_view key, const IdleCurrency& idleCurrency) {
  IdleCurrency::SetIdleCurrency(key, idleCurrency);
}

IdleCurrency Playerprefs_wrapper::GetIdleCurrency(std::string_view key, const IdleCurrency& idleCurrency) {
  try {
    const std::string text = platform::PlayerPrefs::GetString(key, "");
    // Unlike IdleCurrency's own reader, a plain number reads as itself with exponent 0.
    if (auto stored = IdleCurrency::ReadPreferenceText(text)) return *stored;
    // A bare "5" gives (5, 0), not normalised. A missing key arrives as empty text, which
    // ParseDouble refuses by throwing, and so ends in the default below.
    return IdleCurrency(NumberText::ParseDouble(text), 0);
  } catch (...) {
    // Any exception, including one for malformed text, yields the caller's default.
    return idleCurrency;
  }
}

IdleCurrency Playerprefs_wrapper::GetIdleCurrency(std::string_view key) {
  return GetIdleCurrency(key, IdleCurrency(0.0, 0));
}

void Playerprefs_wrapper::SetBool(std::string_view key, bool value) {
  platform::PlayerPrefs::SetInt(key, boolToInt(value));
}

bool Playerprefs_wrapper::GetBool(std::string_view key) { return intToBool(platform::PlayerPrefs::GetInt(key, 0)); }

}  // namespace Generic
