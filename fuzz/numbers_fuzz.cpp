// Fuzz target: the large-number text readers, the save and preference text
// readers of IdleCurrency and the double / integer readers of NumberText, and
// the display texts of what they read. A text that does not read is
// std::invalid_argument, and a display form whose exponent leaves the 32-bit
// range std::overflow_error; whatever reads must read back to the same fields
// from both stored texts. Anything else is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "generic/IdleCurrency.h"
#include "generic/NumberText.h"

namespace {

bool SameFields(const IdleCurrency& a, const IdleCurrency& b) {
  const bool sameValue = a.Value == b.Value || (std::isnan(a.Value) && std::isnan(b.Value));
  return sameValue && a.Exp == b.Exp;
}

void ExpectStoredTextsReadBack(const IdleCurrency& amount) {
  IdleCurrency saved;
  saved.SetValueFromString(amount.GetStringForSave());
  const std::optional<IdleCurrency> stored = IdleCurrency::ReadPreferenceText(IdleCurrency::PreferenceText(amount));
  if (!SameFields(saved, amount) || !stored || !SameFields(*stored, amount)) std::abort();
}

void ShowDisplayTexts(IdleCurrency amount) {
  try {
    amount.ToShortString("#.##");
    amount.ToLongString();
    amount.ToExponentForm();
  } catch (const std::overflow_error&) {
  }
}

void ReadStoredTexts(std::string_view text) {
  IdleCurrency amount;
  try {
    amount.SetValueFromString(text);
  } catch (const std::invalid_argument&) {
    amount = IdleCurrency();
  }
  ExpectStoredTextsReadBack(amount);
  ShowDisplayTexts(amount);
  try {
    if (const auto stored = IdleCurrency::ReadPreferenceText(text)) {
      ExpectStoredTextsReadBack(*stored);
      ShowDisplayTexts(*stored);
    }
  } catch (const std::invalid_argument&) {
  }
}

void ReadNumberTexts(std::string_view text) {
  try {
    Generic::NumberText::General(Generic::NumberText::ParseDouble(text));
  } catch (const std::invalid_argument&) {
  }
  try {
    Generic::NumberText::Integer(Generic::NumberText::ParseInt32(text));
  } catch (const std::invalid_argument&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadStoredTexts(text);
  ReadNumberTexts(text);
  return 0;
}
