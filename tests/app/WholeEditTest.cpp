// An edit of several files happens whole: refused, failed or killed half way, it
// leaves every file as it was or (after FinishInterrupted) every file replaced.
#include "app/author/WholeEdit.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/author/AuthorError.h"

namespace {

namespace fs = std::filesystem;
using app::WholeEdit;

// A file that is missing or cannot be opened reads as an empty string, so it shows up as a failed
// comparison and not as an exception.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Each test starts with two files of old text in a folder of its own. The folder's name holds the
// process id and the test's name, so tests running side by side do not share files.
class WholeEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("whole_edit_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same name may have left, since the tests count the files
    // in the folder.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Write(scene_(), "old scene\n");
    Write(data_(), "old data\n");
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path scene_() const { return folder_ / "scene.json"; }
  fs::path data_() const { return folder_ / "data.json"; }
  fs::path journal_() const { return folder_ / "edit.journal"; }

  // Queues both replacements without committing them. The order matters to the tests: the scene is
  // the first file renamed and the data the second, so a `rename` step that counts its calls can
  // strike between the two.
  WholeEdit Edit(WholeEdit::RenameStep rename = {}) const {
    WholeEdit edit(journal_(), std::move(rename));
    edit.Replace(scene_(), "new scene\n");
    edit.Replace(data_(), "new data\n");
    return edit;
  }
  // Nothing but the two files (and what a test added) is left in the folder.
  std::size_t FilesInFolder() const {
    // Counts the folder's direct entries, the journal included, without going into subfolders. A
    // link counts as one entry.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  fs::path folder_;
};

TEST_F(WholeEditTest, ReplacesEveryFileKeepingItsBitsAndItsLink) {
  fs::permissions(scene_(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The data moves to another name and a link takes its place. The link's target is relative, so
  // it resolves within the same folder.
  fs::rename(data_(), folder_ / "real_data.json");
  fs::create_symlink("real_data.json", data_());

  Edit().Commit();

  EXPECT_EQ(Read(scene_()), "new scene\n");
  EXPECT_EQ(Read(data_()), "new data\n");
  EXPECT_TRUE(fs::is_symlink(data_())) << "the link was replaced by a file";
  // The mask leaves only the read, write and execute bits of owner, group and others to compare.
  EXPECT_EQ(fs::status(scene_()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The three are scene.json, the link data.json and the real_data.json it points to.
  EXPECT_EQ(FilesInFolder(), 3u) << "temporary files, backups or the journal were left behind";
}

TEST_F(WholeEditTest, RefusesAReadOnlyFileBeforeWritingAny) {
  // The read-only file is the second of the edit. The scene before it is writable, so finding its
  // old text shows that nothing was written before the refusal.
  fs::permissions(data_(), fs::perms::owner_read | fs::perms::group_read);
  try {
    Edit().Commit();
    FAIL() << "a read-only file was edited";
  } catch (const app::AuthorError& error) {
    EXPECT_NE(std::string(error.what()).find("data.json: the file is read-only"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Read(scene_()), "old scene\n");
  EXPECT_EQ(Read(data_()), "old data\n");
  EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(WholeEditTest, AFailedSecondRenamePutsTheFirstFileBack) {
  int renames = 0;
  // The lambda holds `renames` by reference, so the counter has to outlive the edit.
  WholeEdit edit = Edit([&](const char* from, const char* to) {
    // Fails as rename(2) does, with errno set and -1 returned; the comma expression does both in
    // one statement. Only the second call fails, so a later one could still put a file back.
    if (++renames == 2) return errno = EIO, -1;
    return ::rename(from, to);
  });
  try {
    edit.Commit();
    FAIL() << "the failed rename was not reported";
  } catch (const app::AuthorError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("data.json: cannot replace the file"), std::string::npos) << message;
    EXPECT_NE(message.find("put back"), std::string::npos) << message;
  }
  EXPECT_EQ(Read(scene_()), "old scene\n");
  EXPECT_EQ(Read(data_()), "old data\n");
  EXPECT_EQ(FilesInFolder(), 2u);
  // False means that there was no interrupted edit to finish.
  EXPECT_FALSE(WholeEdit::FinishInterrupted(journal_())) << "a failed edit left its journal";
}

TEST_F(WholeEditTest, AnEditKilledBetweenItsRenamesIsFinishedByTheNextRun) {
  // The statement runs in a child process. What it does to the files on disk stays for the checks
  // below, while its changes to memory are lost with it.
  EXPECT_EXIT(
      {
        int renames = 0;
        Edit([&](const char* from, const char* to) {
          // _exit runs no destructors and no exit handlers, so the edit gets no chance to clean up
          // or roll back.
          if (++renames == 2) ::_exit(9);  // as if killed here
          return ::rename(from, to);
        }).Commit();
      },
      ::testing::ExitedWithCode(9), "");
  // One file new and one old is the state that the journal has to resolve. Without it the checks
  // below would prove nothing, hence the ASSERTs.
  ASSERT_EQ(Read(scene_()), "new scene\n");
  ASSERT_EQ(Read(data_()), "old data\n") << "the kill did not fall between the renames";

  EXPECT_TRUE(WholeEdit::FinishInterrupted(journal_()));
  EXPECT_EQ(Read(scene_()), "new scene\n");
  EXPECT_EQ(Read(data_()), "new data\n");
  // Finishing also clears away the journal and any temporary files.
  EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(WholeEditTest, CreateNeverReplacesAFile) {
  // The folder `sub` does not exist yet, so Create has to make it as well.
  WholeEdit::Create(folder_ / "sub" / "new.json", "made\n");
  EXPECT_EQ(Read(folder_ / "sub" / "new.json"), "made\n");
  EXPECT_THROW(WholeEdit::Create(scene_(), "clobbered\n"), app::AuthorError);
  EXPECT_EQ(Read(scene_()), "old scene\n");
}

}  // namespace
