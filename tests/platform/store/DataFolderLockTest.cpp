#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/store/DataFolderLock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class DataFolderLockTest : public ::testing::Test {
 protected:
  DataFolderLockTest() {
    folder_ = fs::temp_directory_path() /
              ("townspot-lock-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
  }
  ~DataFolderLockTest() override { fs::remove_all(folder_); }
  fs::path folder_;
};

// A second holder is refused with a line that names the folder and what to do; the
// folder is free again once the first lets go.
TEST_F(DataFolderLockTest, HoldsTheFolderAgainstASecondGameUntilReleased) {
  {
    DataFolderLock first(folder_ / "new");
    try {
      DataFolderLock second(folder_ / "new");
      ADD_FAILURE() << "a second lock was granted";
    } catch (const DataFolderLock::InUse& refused) {
      EXPECT_THAT(refused.what(), ::testing::HasSubstr((folder_ / "new").string()));
      EXPECT_THAT(refused.what(), ::testing::HasSubstr("another townspot is already playing"));
    }
    DataFolderLock other(folder_ / "other");
  }
  EXPECT_NO_THROW(DataFolderLock again(folder_ / "new"));
}

}  // namespace
}  // namespace platform
