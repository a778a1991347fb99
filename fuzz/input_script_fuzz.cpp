// Fuzz target: arbitrary bytes as an input script, read by InputScript::Parse.
// A script that cannot be played is an InputScriptError; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    platform::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  } catch (const platform::InputScriptError&) {
  }
  return 0;
}
