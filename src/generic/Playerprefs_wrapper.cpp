#include "generic/Playerprefs_wrapper.h"

#include <string>

#include "generic/NumberText.h"
#include "platform/store/PlayerPrefs.h"

namespace Generic {

bool Playerprefs_wrapper::IsExist(std::string_view key) { return platform::PlayerPrefs::HasKey(key); }

void Playerprefs_wrapper::SetIdleCurrency(std::string_view key, const IdleCurrency& idleCurrency) {
  IdleCurrency::WritePreference(key, idleCurrency);
}

IdleCurrency Playerprefs_wrapper::GetIdleCurrency(std::string_view key, const IdleCurrency& idleCurrency) {
  try {
    const std::string text = platform::PlayerPrefs::GetString(key, "");
    const std::string_view view(text);
    const auto dash = view.find('-');
    const double value = NumberText::ParseDouble(view.substr(0, dash));
    std::int32_t exp = 0;
    if (dash != std::string_view::npos) {
      const auto rest = view.substr(dash + 1);
      exp = NumberText::ParseInt32(rest.substr(0, rest.find('-')));
    }
    return IdleCurrency(value, exp);
  } catch (...) {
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
