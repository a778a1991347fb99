// Fuzz target: arbitrary bytes as an input script, read by InputScript::Parse and,
// when it reads, applied to an input state in one frame (keys, gamepad axes and
// fingers of any id and value). A script that cannot be played is an
// InputScriptError; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/headless/InputScript.h"
#include "platform/input/InputState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto events =
        platform::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    platform::InputState state;
    for (const platform::ScriptedInputEvent& scripted : events) state.Queue(scripted.event);
    state.BeginFrame();
  } catch (const platform::InputScriptError&) {
  }
  return 0;
}
