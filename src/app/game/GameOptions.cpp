#include "app/game/GameOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <map>

#include "app/BuildInfo.h"

namespace app {
namespace {

// A whole number written as digits only, from `lowest` to `highest`: CLI11 alone
// would take "-1" as a huge unsigned seed and saturate a count beyond its type.
CLI::Validator WholeNumberFrom(std::uint64_t lowest, std::uint64_t highest) {
  const std::string range = "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
            value > highest)
          return "expected " + range + ", found '" + text + "'";
        return "";
      },
      "N");
}

const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "expected a folder, found an empty text" : ""; },
    "DIR");

}  // namespace

std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options) {
  CLI::App cli{"townspot: find and tap the vehicles that each level asks for."};
  cli.set_version_flag("--version", std::string("townspot ") + kVersion);
  cli.add_option("--data-dir", options.dataDirectory,
                 "Folder of the preference store (default: $XDG_DATA_HOME/townspot or ~/.local/share/townspot)")
      ->check(kNotEmpty);
  cli.add_option("--assets", options.assetsDirectory, "Content folder (default: the game's own assets/)");
  cli.add_option("--seed", options.seed, "Seed of the shared random source (default: from the clock)")
      ->check(WholeNumberFrom(0, UINT64_MAX));
  cli.add_flag("--headless", options.headless, "No window and no audio; fixed 1/60 s steps as fast as possible");
  cli.add_option("--frames", options.frames, "Stop after N frames")->check(WholeNumberFrom(1, kMostFrames));
  cli.add_option("--screenshot", options.screenshotPath, "At exit, write a PNG of the window to FILE");
  cli.add_flag("--no-services", options.servicesOff,
               "Switch off the local social and analytics services (they record their calls in the data folder)");
  cli.add_option("--input-script", options.inputScriptPath,
                 "Play pointer and touch events from FILE, each at its frame (format in the README)")
      ->check(CLI::ExistingFile);
  cli.add_option("--state-out", options.stateOutPath,
                 "At exit, write a JSON snapshot (level, stored counts, HUD texts, vehicles, camera) to FILE");
  cli.add_option("--autoplay", options.autoplayLevels,
                 "A built-in player taps wanted vehicles and presses Next until N levels are complete")
      ->check(WholeNumberFrom(1, kMostAutoplayLevels));
  cli.add_flag("--timings", options.timings,
               "Print how long each level load takes against the median frame, and a summary at exit");
  const std::map<std::string, int> samples{{"off", 1}, {"2x", 2}, {"4x", 4}};
  cli.add_option("--antialiasing", options.antialiasingSamples,
                 "off, 2x or 4x multisampling (default: off on software GL, 4x on a GPU)")
      ->transform(CLI::CheckedTransformer(samples, CLI::ignore_case));
  cli.add_option("--resolution-scale", options.resolutionScale,
                 "Draw the frame at this share of the window's pixels, 0.25 to 1 (default 1)")
      ->check(CLI::Range(0.25f, 1.0f));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << cli.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << "townspot: " << error.what() << " (see --help)\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
