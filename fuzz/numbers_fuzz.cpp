// Fuzz target: the large-number text readers, the save text reader of IdleCurrency
// and the double / integer readers of NumberText, and the display texts of what they read.
// A text that does not read is std::invalid_argument; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "generic/IdleCurrency.h"
#include "generic/NumberText.h"

namespace {

void ReadSaveText(std::string_view text) {
  IdleCurrency amount;
  try {
    amount.SetValueFromString(text);
  } catch (const std::invalid_argument&) {
    return;
  }
  amount.GetStringForSave();
  IdleCurrency::PreferenceText(amount);
  amount.ToShortString("#.##");
  amount.ToLongString();
  amount.ToExponentForm();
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
  ReadSaveText(text);
  ReadNumberTexts(text);
  return 0;
}
