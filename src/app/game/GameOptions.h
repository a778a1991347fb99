#pragma once
// The command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct GameOptions {
  std::string dataDirectory;            // --data-dir
  std::string assetsDirectory;          // --assets
  std::optional<std::uint64_t> seed;    // --seed
  std::optional<std::int32_t> today;    // --date, as days from 1970-01-01
  bool headless = false;                // --headless
  std::optional<long> frames;           // --frames
  std::string screenshotPath;           // --screenshot
  bool servicesOff = false;             // --no-services
  std::string inputScriptPath;          // --input-script
  std::string stateOutPath;             // --state-out
  std::optional<int> autoplayLevels;    // --autoplay
  bool timings = false;                 // --timings
  std::optional<int> antialiasingSamples;  // --antialiasing (off 1, 2x 2, 4x 4; unset: by the GL driver)
  float resolutionScale = 1;            // --resolution-scale
  std::optional<bool> fullscreen;       // --fullscreen / --windowed; else as last run
  std::optional<int> windowWidth;       // --size WxH
  std::optional<int> windowHeight;
  std::optional<bool> pauseOnFocusLoss; // --pause-on-focus-loss / --no-pause-on-focus-loss
  bool verbose = false;                 // --verbose: the authors' debug lines too
  bool quiet = false;                   // --quiet: errors only
  bool debug = false;                   // --debug: F1 shows the debug view
};

// Beyond these a run is a typing slip: a billion frames is 193 days at 60 per second.
inline constexpr std::uint64_t kMostFrames = 1'000'000'000;
inline constexpr std::uint64_t kMostAutoplayLevels = 1'000'000;

// Parses the command line. Returns an exit code when the program should stop at
// once (--help, --version: 0; a bad option: 2, with one line on stderr).
std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& options);

}  // namespace app
