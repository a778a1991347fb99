// townspot-author: editor commands on the content files.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/common/AuthorTool.h"
#include "app/common/Content.h"

int main(int argc, char** argv) {
  CLI::App cli{"townspot-author: editor commands on townspot's content files."};
  cli.set_version_flag("--version", std::string("townspot-author ") + TOWNSPOT_VERSION);
  // Without a subcommand the parse below fails, so a bare call ends in the catch block.
  cli.require_subcommand(1);
  std::string assets;
  cli.add_option("--assets", assets, "Content folder (default: the game's own assets/)");

  auto* check = cli.add_subcommand("check", "Load every scene and asset and report each problem");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also throws for --help and --version; exit prints their text and returns 0, and
    // returns a nonzero code for real errors.
    return cli.exit(error);
  }
  const std::filesystem::path folder = assets.empty() ? app::Content::DefaultFolder() : std::filesystem::path(assets);
  app::AuthorTool tool(folder);
  if (check->parsed()) {
    const int problems = tool.Check();
    std::printf("%s: %d problem%s\n", folder.c_str(), problems, problems == 1 ? "" : "s");
    // The count itself is not the exit code: a status keeps only eight bits, so 256 problems would
    // read as 0.
    return problems == 0 ? 0 : 1;
  }
  return 0;
}
