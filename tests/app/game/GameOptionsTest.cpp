/*
 * Checks how the game's command line is turned into options, and what is printed when it asks for
 * help or is wrong. Parse runs the real parser on a list of arguments and gathers its exit code,
 * the filled options and both output streams. A missing exit code means that the game goes on to
 * start; 0 follows help or version, and 2 a bad command line. The last test runs once for each bad
 * command line in the list below it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/BuildInfo.h"
#include "app/game/GameOptions.h"

namespace {

// Parses `arguments` after the program name, capturing what the parser prints.
struct Parsed {
  // Empty when the game should start; otherwise the status to stop with.
  std::optional<int> exitCode;
  app::GameOptions options;
  std::string out;
  std::string err;
};

// Takes the arguments by value, because it puts the program's name in front and hands the parser
// writable pointers into the strings.
Parsed Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "townspot");
  std::vector<char*> argv;
  // The pointers stay valid only while `arguments` is neither resized nor changed, so the name has
  // to be inserted before this loop.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  Parsed parsed;
  // Both captures must be ended by the matching Get calls below, or the output would stay
  // redirected and the next capture would fail.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  parsed.exitCode = app::ParseGameOptions(static_cast<int>(argv.size()), argv.data(), parsed.options);
  parsed.out = testing::internal::GetCapturedStdout();
  parsed.err = testing::internal::GetCapturedStderr();
  return parsed;
}

TEST(GameOptions, NoOptionsPlayTheDefaultGameInAWindow) {
  const Parsed parsed = Parse({});
  EXPECT_EQ(parsed.exitCode, std::nullopt);
  EXPECT_TRUE(parsed.options.dataDirectory.empty());
  EXPECT_TRUE(parsed.options.assetsDirectory.empty());
  EXPECT_FALSE(parsed.options.seed.has_value());
  EXPECT_FALSE(parsed.options.headless);
  EXPECT_FALSE(parsed.options.frames.has_value());
  EXPECT_FALSE(parsed.options.autoplayLevels.has_value());
  EXPECT_FALSE(parsed.options.servicesOff);
  EXPECT_FALSE(parsed.options.timings);
  EXPECT_FALSE(parsed.options.fullscreen.has_value()) << "as the last run left it";
  EXPECT_FALSE(parsed.options.windowWidth.has_value());
  EXPECT_FALSE(parsed.options.pauseOnFocusLoss.has_value()) << "as stored";
  EXPECT_FALSE(parsed.options.verbose || parsed.options.quiet || parsed.options.debug);
  EXPECT_TRUE(parsed.out.empty() && parsed.err.empty());
}

TEST(GameOptions, WindowAndLogOptionsReachTheirFieldsAndTheLastOfTwoOppositesHolds) {
  // The two opposites come with --fullscreen last, so it holds. The check further down gives them
  // in the reverse order and expects false.
  const Parsed parsed = Parse({"--windowed", "--fullscreen", "--size", "432x768", "--no-pause-on-focus-loss",
                               "--verbose", "--debug"});
  ASSERT_EQ(parsed.exitCode, std::nullopt) << parsed.err;
  EXPECT_EQ(parsed.options.fullscreen, true);
  EXPECT_EQ(parsed.options.windowWidth, 432);
  EXPECT_EQ(parsed.options.windowHeight, 768);
  EXPECT_EQ(parsed.options.pauseOnFocusLoss, false);
  EXPECT_TRUE(parsed.options.verbose && parsed.options.debug);
  EXPECT_EQ(Parse({"--fullscreen", "--windowed"}).options.fullscreen, false);
  EXPECT_EQ(Parse({"--pause-on-focus-loss"}).options.pauseOnFocusLoss, true);
  EXPECT_TRUE(Parse({"--quiet"}).options.quiet);
}

TEST(GameOptions, HelpNamesTheProgramAndItsValuesInLinesOf80Columns) {
  const std::string help = Parse({"--help"}).out;
  // The usage line must start right after the first line break, which makes it the second line of
  // the help.
  EXPECT_EQ(help.find("Usage: townspot [OPTIONS]"), help.find('\n') + 1) << help;
  // Some names end in a space, so that a longer word starting the same way does not match.
  for (const char* value : {"--size WxH", "--frames N ", "--data-dir FOLDER", "--screenshot FILE",
                            "--antialiasing MODE ", "--resolution-scale SHARE "})
    EXPECT_NE(help.find(value), std::string::npos) << value;
  // Type names and notes of this kind come from the option parser and mean nothing to a player.
  for (const char* internal : {"TEXT", "UINT", "INT", "FLOAT", "POSITIVE", ":FILE", "Excludes", " in {", " in ["})
    EXPECT_EQ(help.find(internal), std::string::npos) << internal << " in\n" << help;
  // getline drops the line break, so the limit of 80 counts only the line's own characters.
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(GameOptions, EveryOptionReachesItsField) {
  // The script must be a real file, because the parser refuses a path that does not exist, as one
  // of the bad command lines below shows.
  const std::string script = testing::TempDir() + "townspot_options_script_" + std::to_string(getpid());
  std::ofstream(script) << "1 down 10 10\n";
  // The seed is 2 to the power of 64 less 1, the largest unsigned 64-bit value; a signed or
  // narrower type on the way would not carry it.
  const Parsed parsed = Parse({"--data-dir", "/tmp/d", "--assets", "/tmp/a", "--seed", "18446744073709551615",
                               "--headless", "--frames", "600", "--screenshot", "shot.png", "--no-services",
                               "--input-script", script, "--state-out", "state.json", "--autoplay", "12",
                               "--timings", "--antialiasing", "2x", "--resolution-scale", "0.75"});
  // Removed before the first ASSERT, which would leave the test early and the file behind.
  std::filesystem::remove(script);
  ASSERT_EQ(parsed.exitCode, std::nullopt) << parsed.err;
  const app::GameOptions& options = parsed.options;
  EXPECT_EQ(options.dataDirectory, "/tmp/d");
  EXPECT_EQ(options.assetsDirectory, "/tmp/a");
  EXPECT_EQ(options.seed, 18446744073709551615u);
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 600);
  EXPECT_EQ(options.screenshotPath, "shot.png");
  EXPECT_TRUE(options.servicesOff);
  EXPECT_EQ(options.inputScriptPath, script);
  EXPECT_EQ(options.stateOutPath, "state.json");
  EXPECT_EQ(options.autoplayLevels, 12);
  EXPECT_TRUE(options.timings);
  EXPECT_EQ(options.antialiasingSamples, 2);
  EXPECT_FLOAT_EQ(options.resolutionScale, 0.75f);
}

TEST(GameOptions, AntialiasingIsNamedOffOr2xOr4x) {
  // Off means one sample per pixel, not zero. The capital X in "4X" shows that case does not
  // matter.
  for (const auto& [name, samples] : {std::pair("off", 1), std::pair("4X", 4)})
    EXPECT_EQ(Parse({"--antialiasing", name}).options.antialiasingSamples, samples) << name;
  EXPECT_FALSE(Parse({}).options.antialiasingSamples.has_value()) << "unset: the renderer chooses";
}

TEST(GameOptions, HelpAndVersionPrintAndStopWithSuccess) {
  const Parsed help = Parse({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--input-script"), std::string::npos) << help.out;
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The version is the whole output: the name, the number and a line break.
  EXPECT_EQ(version.out, std::string("townspot ") + app::kVersion + "\n");
  EXPECT_TRUE(help.err.empty() && version.err.empty());
}

// A bad command line stops the game with status 2 and one line on stderr.
class BadGameOptions : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadGameOptions, StopWithOneLineNamingTheProblem) {
  const Parsed parsed = Parse(GetParam());
  EXPECT_EQ(parsed.exitCode, 2);
  EXPECT_TRUE(parsed.out.empty()) << parsed.out;
  // Searching backwards from position 0 can match only at the start, so this demands the prefix
  // there.
  EXPECT_EQ(parsed.err.rfind("townspot: ", 0), 0u) << parsed.err;
  // The first line break must also be the last character, which allows exactly one line. Empty
  // output would slip through, as both sides would then be the largest size value, but the check
  // above already fails on it.
  EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
  EXPECT_NE(parsed.err.find("(see --help)"), std::string::npos) << parsed.err;
}

// The cases cover an unknown option, values that are no number or out of range, a missing value, a
// missing file and a stray word. "0x960" stands for a width of zero, not a hexadecimal number, and
// "540x960x2" has a valid start followed by more text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGameOptions,
    testing::Values(std::vector<std::string>{"--no-such-option"}, std::vector<std::string>{"--frames", "0"},
                    std::vector<std::string>{"--frames", "many"}, std::vector<std::string>{"--autoplay", "-3"},
                    std::vector<std::string>{"--seed", "twelve"}, std::vector<std::string>{"--assets"},
                    std::vector<std::string>{"--input-script", "/nonexistent/townspot/script.txt"},
                    std::vector<std::string>{"--headless", "stray"},
                    std::vector<std::string>{"--antialiasing", "8x"},
                    std::vector<std::string>{"--resolution-scale", "0.1"}, std::vector<std::string>{"--size", "540"},
                    std::vector<std::string>{"--size", "0x960"}, std::vector<std::string>{"--size", "540x960x2"},
                    std::vector<std::string>{"--size", "wide"}));

}  // namespace
