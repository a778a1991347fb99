/*
 * Holds one waiting line in a function-local static; Post overwrites it, and Take moves it out and
 * leaves an empty string.
 */
#include "platform/core/PlayerNotice.h"

#include <utility>

namespace platform {
namespace {
std::string& Waiting() {
  static std::string text;
  return text;
}
}  // namespace

void PlayerNotice::Post(std::string text) { Waiting() = std::move(text); }

std::string PlayerNotice::Take() { return std::exchange(Waiting(), std::string()); }

}  // namespace platform
