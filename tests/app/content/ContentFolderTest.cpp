/*
 * Checks how the installed content is found from the folder that holds the program. Each test lays
 * out a small install prefix and asks Content::InstalledFolder, which gives the content folder or
 * nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/content/Content.h"

namespace {

namespace fs = std::filesystem;

// An install prefix in a temporary folder, with the programs in `bin`.
class InstalledTree : public testing::Test {
 protected:
  void SetUp() override {
    prefix_ = fs::temp_directory_path() / ("townspot-content-" + std::to_string(::getpid()));
    fs::remove_all(prefix_);
    fs::create_directories(prefix_ / "bin");
    fs::create_directories(prefix_ / "games");
  }
  void TearDown() override { fs::remove_all(prefix_); }

  // Makes a content folder that counts as one: content.json is what sets it apart from a bare
  // folder. Returns its path for comparison.
  fs::path AddContent(const fs::path& relative) {
    const fs::path folder = prefix_ / relative;
    fs::create_directories(folder);
    std::ofstream(folder / "content.json") << R"({"scenes": ["scenes/main"]})";
    return folder;
  }

  fs::path prefix_;
};

TEST_F(InstalledTree, FindsContentOfEitherLayoutFromTheProgramFolder) {
  const struct {
    const char* programs;
    const char* content;
  } layouts[] = {{"bin", "share/townspot/assets"}, {"games", "share/games/townspot/assets"}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.content);
    const fs::path content = AddContent(layout.content);
    const auto found = app::Content::InstalledFolder(prefix_ / layout.programs);
    ASSERT_TRUE(found.has_value());
    // Paths compare by their text, so the expected one is normalized, without "." or ".." parts.
    EXPECT_EQ(*found, content.lexically_normal());
    // Removes this layout's content, so the next round cannot succeed by finding it.
    fs::remove_all(prefix_ / "share");
  }
}

TEST_F(InstalledTree, AFolderWithoutTheSceneListIsNotContent) {
  // An empty or half-removed install must not hide the source tree's content.
  fs::create_directories(prefix_ / "share/townspot/assets/scenes");
  // The assets folder exists and even has a scenes folder, but no content.json.
  EXPECT_FALSE(app::Content::InstalledFolder(prefix_ / "bin").has_value());
}

}  // namespace
