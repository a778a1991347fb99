// townspot-author: editor commands on the content files.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "GameTypes.h"
#include "app/BuildInfo.h"
#include "app/author/AuthorError.h"
#include "app/author/AuthorTool.h"
#include "app/content/Content.h"
#include "platform/content/Reflection.h"

namespace {

// A given seed, 0 included, is used as it is, so a run can be repeated. Otherwise the clock's tick
// count serves.
std::uint64_t SeedOrClock(const std::optional<std::uint64_t>& seed) {
  if (seed) return *seed;
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// Returns all the bytes unchanged; an empty input gives an empty text, not an error.
std::string ReadText(const std::string& file) {
  if (file == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream in(file, std::ios::binary);
  if (!in) throw app::AuthorError(file + ": cannot be read");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Declares the command line, parses it, and then runs the one command that was named. Options are
// bound to local variables that the parser fills, so their values count only after the parse.
int main(int argc, char** argv) {
  // Done first, so the game's types are registered before any command reads content.
  RegisterGameTypes();
  CLI::App cli{"townspot-author: editor commands on townspot's content files.", "townspot-author"};
  cli.set_help_flag("-h,--help", "Print this help and stop");  // before the commands, which copy it
  cli.set_version_flag("--version", std::string("townspot-author ") + app::kVersion, "Print the version and stop");
  // Exactly one command must be given; none is a parse error and ends with status 2.
  cli.require_subcommand(1);
  std::string assets;
  // The option belongs to the program and not to a command, so it stands before the command's
  // name: "townspot-author --assets FOLDER check".
  cli.add_option("--assets", assets, "Content folder (default: the game's own)")->type_name("FOLDER");

  // SCENE is a scene id ("scenes/main") or a scene file; OBJECT an object's id or name.
  std::string scene, object;
  // Optional, so that a missing seed can be told from the seed 0.
  std::optional<std::uint64_t> seed;
  int seconds = 10;
  auto* check = cli.add_subcommand("check", "Load every scene and asset and report each problem");
  auto* renameChild = cli.add_subcommand("rename-child", "renameChild: name an object's children Path0,\nPath1, ... and list them");
  auto* getChild = cli.add_subcommand("get-child", "Get Child: make a path's points its direct\nchildren");
  auto* getChildAll = cli.add_subcommand("get-child-all", "Get Child on every path of the scene");
  auto* createLevel = cli.add_subcommand("create-level", "Create Level: rebuild both level catalogues\nfrom the shuffled templates");
  auto* startMovement = cli.add_subcommand("start-movement", "StartMovement: drive a vehicle to its\ndestination and report");
  auto* generateLevel = cli.add_subcommand("generate-level", "Play the first frame of scene 1 (the level\ngenerator) and print its grid");
  // Several commands bind the same variable. That works because only one command runs, and each
  // marks the argument as required. The empty type name keeps the value type out of the help.
  for (auto* command : {renameChild, getChild, getChildAll, createLevel, startMovement})
    command->add_option("SCENE", scene, "Scene id or scene file")->required()->type_name("");
  for (auto* command : {renameChild, getChild, startMovement})
    command->add_option("OBJECT", object, "Object id or name")->required()->type_name("");
  for (auto* command : {createLevel, generateLevel})
    command->add_option("--seed", seed, "Seed of the random source (default: clock)")->type_name("NUMBER");
  // The catalogue id starts with its default, which stays when --asset is not given.
  std::string assetType, assetId, catalogueId = "data/LevelData", textFile;
  auto* newAsset = cli.add_subcommand("new-asset", "Write a new data asset of a type with every\nfield at its default");
  newAsset->add_option("KIND", assetType, "Data asset type: LevelData, SoundData,\nScriptableObjectFormat, ...")
      ->required()
      ->type_name("");
  newAsset->add_option("ID", assetId, "Asset id: its path in the content folder,\nwithout .json")
      ->required()
      ->type_name("");
  auto* exportCatalogue = cli.add_subcommand("export-catalogue", "Print a level catalogue as its stored JSON\ntext");
  auto* importCatalogue = cli.add_subcommand("import-catalogue", "Replace a level catalogue with the one of a\nstored JSON text");
  importCatalogue->add_option("FILE", textFile, "File holding the text, or - for standard input")
      ->required()
      ->type_name("");
  for (auto* command : {exportCatalogue, importCatalogue})
    command->add_option("--asset", catalogueId, "The LevelData asset (default data/LevelData)")->type_name("ID");
  // The range is checked during the parse, so 0 or 3601 ends with status 2 before any content is
  // loaded. The empty description keeps the range out of the help, where the text already gives
  // it.
  startMovement->add_option("--seconds", seconds, "Seconds of play, 1 to 3600 (default 10)")
      ->check(CLI::Range(1, 3600).description(""))
      ->type_name("SECONDS");

  // Exit status: 0 done, 1 the content has problems or a command failed, 2 a bad command line.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& request) {
    // Help and version requests arrive as exceptions derived from ParseError, so they must be
    // caught before it. exit prints the requested text and returns 0.
    return cli.exit(request);
  } catch (const CLI::CallForAllHelp& request) {
    return cli.exit(request);
  } catch (const CLI::CallForVersion& request) {
    return cli.exit(request);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "townspot-author: %s (see --help)\n", error.what());
    return 2;
  }
  // An empty --assets value counts as not given.
  const std::filesystem::path folder = assets.empty() ? app::Content::DefaultFolder() : std::filesystem::path(assets);
  app::AuthorTool tool(folder);
  try {
    // check is the one command that returns a status of its own: with one problem it prints "1
    // problem" and returns 1, with none "0 problems" and 0.
    if (check->parsed()) {
      const int problems = tool.Check();
      std::printf("%s: %d problem%s\n", folder.c_str(), problems, problems == 1 ? "" : "s");
      return problems == 0 ? 0 : 1;
    }
    // At most one of these conditions holds, so their order does not matter. A command that fails
    // throws, and the handlers below turn that into status 1.
    if (renameChild->parsed()) tool.RenameChild(scene, object);
    if (getChild->parsed()) tool.GetChild(scene, object);
    if (getChildAll->parsed()) tool.GetChildAll(scene);
    // The seed is settled only here, so the clock is read when the command runs.
    if (createLevel->parsed()) tool.CreateLevel(scene, SeedOrClock(seed));
    if (startMovement->parsed()) tool.StartMovement(scene, object, seconds);
    if (generateLevel->parsed()) tool.GenerateLevel(SeedOrClock(seed));
    if (newAsset->parsed()) tool.NewAsset(assetType, assetId);
    // The result goes to standard output and errors go to standard error, so the text can be
    // redirected to a file and read back by import-catalogue.
    if (exportCatalogue->parsed()) std::printf("%s\n", tool.ExportCatalogue(catalogueId).c_str());
    // The text is read in full before the import starts, so an unreadable file changes nothing.
    if (importCatalogue->parsed()) tool.ImportCatalogue(catalogueId, ReadText(textFile));
  } catch (const app::AuthorError& error) {
    std::fprintf(stderr, "townspot-author: %s\n", error.what());
    return 1;
  } catch (const platform::ContentError& error) {
    std::fprintf(stderr, "townspot-author: bad content: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    // Catches what the two handlers above do not, such as file system or JSON errors, so that
    // these also end with a message and status 1.
    std::fprintf(stderr, "townspot-author: %s\n", error.what());
    return 1;
  }
  return 0;
}
