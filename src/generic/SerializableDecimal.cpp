#include "generic/SerializableDecimal.h"

#include <stdexcept>

void SerializableDecimal::OnBeforeSerialize() { data = value.ToString(); }

void SerializableDecimal::OnAfterDeserialize() {
  value = Generic::Decimal();
  if (data.empty()) return;
  try {
    value = Generic::Decimal::Parse(data);
  } catch (const std::invalid_argument&) {
    // Unparsable text reads as 0.
  } catch (const std::overflow_error&) {
    // So does a number beyond 96 bits.
  }
}
