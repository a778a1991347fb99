/*
 * Names pulse kinds by using the number as an index into a table ordered like Kind.
 */
#include "platform/haptics/HapticsService.h"

#include <array>

namespace platform {

std::string HapticsService::KindName(int kind) {
  static constexpr std::array<const char*, 8> names{"selection",    "success",       "warning",      "failure",
                                                    "light impact", "medium impact", "heavy impact", "none"};
  // Catches negatives before the cast, which would make them huge indices.
  if (kind < 0 || kind >= static_cast<int>(names.size())) return "kind " + std::to_string(kind);
  return names[static_cast<std::size_t>(kind)];
}

}  // namespace platform
