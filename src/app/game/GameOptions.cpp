/*
 * Turns the command line into a GameOptions. ParseGameOptions registers each option with CLI11,
 * whose validators reject bad text and, for --size and --date, also store the converted value.
 * Paired flags such as --fullscreen and --windowed are only registered there; once parsing has
 * succeeded, a second pass over argv decides which of them holds. An option that is not given
 * keeps its default or stays unset, so the caller can tell "not asked" from a chosen value.
 */
#include "app/game/GameOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <string_view>

#include "app/BuildInfo.h"
#include "level/DailyTown.h"

namespace app {
namespace {

// A whole number written as digits only, from `lowest` to `highest`: CLI11 alone
// would take "-1" as a huge unsigned seed and saturate a count beyond its type.
CLI::Validator WholeNumberFrom(std::uint64_t lowest, std::uint64_t highest) {
  const std::string range = "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
  // The lambda copies the range and its bounds, because CLI11 runs it during parsing, after this
  // function has returned. The empty description adds nothing to the help text.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars takes no minus sign for an unsigned type, so "-1" fails at once. "12x" is
        // caught because the end is not reached, and a number beyond 64 bits sets the error.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
            value > highest)
          return "expected " + range + ", found '" + text + "'";
        return "";
      },
      "");
}

const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "expected a folder, found an empty text" : ""; },
    "");

}  // namespace

namespace {

// "540x960" into its two sides; CLI11 reports the returned text as the error.
std::string ReadWindowSize(const std::string& text, GameOptions& options) {
  int width = 0, height = 0;
  char separator = 0, rest = 0;
  // Exactly three conversions mean a complete size: "540x960" gives 3, "540x" gives 2, and
  // "540x960p" gives 4 because the trailing character lands in `rest`. Nothing is stored unless
  // both sides are positive, so width and height are set together or not at all.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 || separator != 'x' ||
      width <= 0 || height <= 0)
    return "--size wants WIDTHxHEIGHT in pixels, as 540x960, not '" + text + "'";
  options.windowWidth = width;
  options.windowHeight = height;
  return "";
}

// The flags of opposite pairs are read after parsing (see LastOfOpposites).
void AddWindowOptions(CLI::App& cli, GameOptions& options) {
  // These flags are bound to no variable; they are registered so that the parser accepts them and
  // the help lists them.
  cli.add_flag("--fullscreen")->description("Fill the screen (F11 switches)");
  cli.add_flag("--windowed")->description("Play in a window");
  // No variable is bound here either: the check itself writes the two sides into the options.
  cli.add_option("--size", "Window size in pixels\n(default: the largest 9:16 that fits)")
      ->type_name("WxH")
      ->check(CLI::Validator([&options](std::string& text) { return ReadWindowSize(text, options); }, ""));
  cli.add_flag("--pause-on-focus-loss")
      ->description("Pause while the window is minimised or\nin the background (the default)");
  cli.add_flag("--no-pause-on-focus-loss")->description("Play on in the background (remembered)");
}

// Of two flags that say opposite things the last one on the command line holds.
std::optional<bool> LastOfOpposites(int argc, char** argv, std::string_view yes, std::string_view no) {
  // Stays empty when neither flag appears, which lets the remembered setting apply. "--fullscreen
  // --windowed" ends as false, the reverse order as true.
  std::optional<bool> value;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == yes) value = true;
    if (argv[i] == no) value = false;
  }
  return value;
}

void AddLogOptions(CLI::App& cli, GameOptions& options) {
  cli.add_flag("--verbose", options.verbose, "Log the lines meant for content authors too");
  cli.add_flag("--quiet", options.quiet, "Log errors only");
  cli.add_flag("--debug", options.debug, "F1 shows the debug view (every gizmo)");
}

}  // namespace

// Registers the options, parses, then settles the opposite flags. An empty result means the game
// should go on; only then are fullscreen and pauseOnFocusLoss filled in.
std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options) {
  CLI::App cli{"townspot: find and tap the vehicles that each level asks for.", "townspot"};
  cli.set_help_flag("-h,--help", "Print this help and stop");
  cli.set_version_flag("--version", std::string("townspot ") + kVersion, "Print the version and stop");
  cli.get_formatter()->column_width(30);
  cli.add_option("--data-dir", options.dataDirectory,
                 "Folder of the player's progress (default:\n$XDG_DATA_HOME/townspot or\n~/.local/share/townspot)")
      ->check(kNotEmpty)
      ->type_name("FOLDER");
  cli.add_option("--assets", options.assetsDirectory, "Content folder (default: the game's own)")
      ->type_name("FOLDER");
  cli.add_option("--seed", options.seed, "Seed of the random source (default: clock)")
      ->check(WholeNumberFrom(0, UINT64_MAX))
      ->type_name("NUMBER");
  cli.add_option("--date", "Play the daily town of this day, as 2026-03-01\n(default: today's local date)")
      ->type_name("DATE")
      ->check(CLI::Validator(
          [&options](std::string& text) -> std::string {
            // The check doubles as the conversion: the parsed day goes straight into the options,
            // and an empty result becomes the error message.
            options.today = DailyTown::ParseDate(text);
            return options.today ? "" : "--date wants a day as YYYY-MM-DD, as 2026-03-01, not '" + text + "'";
          },
          ""));
  AddWindowOptions(cli, options);
  cli.add_flag("--headless", options.headless, "No window and no audio; fixed 1/60 s\nsteps as fast as possible");
  // The upper bound is checked on the text, before CLI11 converts it to the narrower type of the
  // field.
  cli.add_option("--frames", options.frames, "Stop after N frames")
      ->check(WholeNumberFrom(1, kMostFrames))
      ->type_name("N");
  cli.add_option("--screenshot", options.screenshotPath, "At exit, write a PNG of the window to FILE")
      ->type_name("FILE");
  cli.add_flag("--no-services", options.servicesOff,
               "Switch off the local social and analytics\nservices (they record their calls in the\ndata folder)");
  cli.add_option("--input-script", options.inputScriptPath,
                 "Play pointer and touch events from FILE,\neach at its frame (format in the README)")
      ->check(CLI::ExistingFile.description(""))
      ->type_name("FILE");
  cli.add_option("--state-out", options.stateOutPath,
                 "At exit, write a JSON snapshot (level,\ncounts, HUD texts, vehicles, camera) to FILE")
      ->type_name("FILE");
  cli.add_option("--autoplay", options.autoplayLevels,
                 "A built-in player taps wanted vehicles and\npresses Next until N levels are complete")
      ->check(WholeNumberFrom(1, kMostAutoplayLevels))
      ->type_name("N");
  cli.add_flag("--timings", options.timings, "Print how long each level load takes\nagainst the median frame");
  // The words are swapped for sample counts before conversion to int, so "4X" is stored as 4 and
  // "off" as 1. Unset remains distinct from "off" and leaves the choice to the renderer.
  const std::map<std::string, int> samples{{"off", 1}, {"2x", 2}, {"4x", 4}};
  cli.add_option("--antialiasing", options.antialiasingSamples,
                 "off, 2x or 4x multisampling (default: off\non software GL, 4x on a GPU)")
      ->transform(CLI::CheckedTransformer(samples, CLI::ignore_case).description(""))
      ->type_name("MODE");
  cli.add_option("--resolution-scale", options.resolutionScale,
                 "Draw at this share of the window's pixels,\n0.25 to 1 (default 1)")
      ->check(CLI::Range(0.25f, 1.0f).description(""))
      ->type_name("SHARE");
  AddLogOptions(cli, options);
  try {
    // CLI11 reports help and version requests as exceptions derived from ParseError, so their
    // handlers must come before the general one; otherwise --help would end with code 2.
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
  options.fullscreen = LastOfOpposites(argc, argv, "--fullscreen", "--windowed");
  options.pauseOnFocusLoss = LastOfOpposites(argc, argv, "--pause-on-focus-loss", "--no-pause-on-focus-loss");
  return std::nullopt;
}

}  // namespace app
