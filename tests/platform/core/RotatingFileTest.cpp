/*
 * Checks a size-limited log file against real files in a temporary folder. The fixture names the
 * folder after the process id, so test processes running at once stay apart. Tests read the log
 * and its numbered copies back, both for lines appended through the class and for a log filled
 * from outside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/core/RotatingFile.h"

namespace {

class RotatingFileTest : public testing::Test {
 protected:
  RotatingFileTest() : folder_(std::filesystem::path(testing::TempDir()) / ("rotating_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~RotatingFileTest() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path log(const std::string& suffix = "") const { return folder_ / ("game.log" + suffix); }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path folder_;
};

TEST_F(RotatingFileTest, AFullFileMovesToDotOneAndOnlyTheNewestCopiesAreKept) {
  // With its newline the first line takes 13 bytes and the second 12; 13 + 12 = 25 passes the
  // limit of 20, so each append after the first sets the file aside. Four shifts with two copies
  // kept drop the first two lines.
  platform::RotatingFile file(log(), 20, 2);
  for (const char* line : {"first line 1", "second line", "third line!", "fourth line", "fifth line"})
    ASSERT_TRUE(file.AppendLine(line));
  EXPECT_EQ(Read(log()), "fifth line\n");
  EXPECT_EQ(Read(log(".1")), "fourth line\n");
  EXPECT_EQ(Read(log(".2")), "third line!\n");
  EXPECT_FALSE(std::filesystem::exists(log(".3")));
  for (const char* suffix : {"", ".1", ".2"}) EXPECT_LE(std::filesystem::file_size(log(suffix)), 20u) << suffix;
}

TEST_F(RotatingFileTest, AFileThatOthersAppendToIsSetAsideAtStartOnlyWhenFull) {
  std::ofstream(log()) << "small\n";
  platform::RotatingFile::RotateIfFull(log(), 100);
  EXPECT_EQ(Read(log()), "small\n") << "under the limit it stays";
  std::ofstream(log(".1")) << "older\n";
  // 6 + 201 = 207 bytes now exceed the 100.
  std::ofstream(log(), std::ios::app) << std::string(200, 'x') << "\n";
  platform::RotatingFile::RotateIfFull(log(), 100);
  EXPECT_FALSE(std::filesystem::exists(log()));
  EXPECT_EQ(Read(log(".2")), "older\n");
  EXPECT_EQ(Read(log(".1")).substr(0, 6), "small\n");
}

TEST_F(RotatingFileTest, AnUnwritableFolderIsReportedNotThrown) {
  platform::RotatingFile file(folder_ / "missing" / "game.log");
  EXPECT_FALSE(file.AppendLine("lost"));
}

}  // namespace
