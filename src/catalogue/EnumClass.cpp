/*
 * Turns a model's value into its name by subtracting one: 8 gives "type7". The asserts pin both
 * ends of that range at build time.
 */
#include "catalogue/EnumClass.h"

namespace Generic {

static_assert(static_cast<int>(EnumClass::ItemType::type0) == 1);
static_assert(static_cast<int>(EnumClass::ItemType::type249) == 250);

std::string ItemTypeName(EnumClass::ItemType type) {
  const auto value = static_cast<std::int32_t>(type);
  if (value == 0) return "none";
  if (value >= 1 && value <= 250) return "type" + std::to_string(value - 1);
  return std::to_string(value);
}

}  // namespace Generic
