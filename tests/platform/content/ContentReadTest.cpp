/*
 * Checks how content is read from disk: which paths resolve, which sprite files are refused and
 * with what message, and that special files and deep nesting are turned away. The fixture's
 * constructor builds a new folder tree for each test and its destructor removes it, so a file
 * written by one test is gone before the next. Refusals arrive as platform::ContentError, and most
 * checks look for a fragment of its text, so rewording a message in the loader can fail a test
 * here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentPath.h"
#include "platform/content/FieldCodec.h"

namespace fs = std::filesystem;

namespace {

// A data asset with a single int field. The fixture registers it under the name that the "type"
// key in stock.json uses.
class TestStock : public platform::DataAsset {
 public:
  int boxes = 0;
  static void DescribeFields(platform::FieldList<TestStock>& fields) { fields.Field("boxes", &TestStock::boxes); }
};

// A content folder of its own under the temporary folder, with a sibling outside it.
class ContentFolder : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side out of each other's folders.
  // Clearing the folder first matters because creating a link throws when one is already there.
  ContentFolder() : top_(fs::temp_directory_path() / ("townspot-content-" + std::to_string(getpid()))) {
    fs::remove_all(top_);
    fs::create_directories(root() / "sprites");
    fs::create_directories(top_ / "outside");
    Write(top_ / "outside" / "secret.png", "not for the game");
    Write(root() / "sprites" / "inside.png", "a picture");
    // "escape" has a name inside the content folder but leads out of it, while "alias" leads to a
    // folder within. Neither path contains "..", so only following the links can tell
    // escape/secret.png from alias/inside.png.
    fs::create_directory_symlink(top_ / "outside", root() / "escape");
    fs::create_directory_symlink(root() / "sprites", root() / "alias");
    platform::RegisterType<TestStock>("TestStock");
  }
  ~ContentFolder() override { fs::remove_all(top_); }

  fs::path root() const { return top_ / "content"; }
  // The stream is a temporary, closed at the end of the statement, so the whole text is in the
  // file before anything reads it. The parent folder must already exist.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // The message of the ContentError that loading `id` of kind T throws, or "" when it loads.
  template <class T>
  std::string LoadError(const std::string& id) {
    // A new library for each call, so an asset held by an earlier one cannot answer for a file
    // rewritten under the same id.
    platform::AssetLibrary assets(root());
    try {
      assets.Load<T>(id);
    } catch (const platform::ContentError& error) {
      return error.what();
    }
    return "";
  }

 private:
  fs::path top_;
};

TEST_F(ContentFolder, PathsResolveInsideTheContentFolderOrAreRefused) {
  struct Case {
    const char* written;
    bool inside;
  };
  // sprites/new.json does not exist yet counts as inside, so a path is judged by where it leads
  // and not by whether a file is there. "." is refused: the content folder itself is no valid
  // answer.
  for (const Case& c : {Case{"sprites/inside.png", true}, Case{"sprites/../sprites/inside.png", true},
                        Case{"alias/inside.png", true}, Case{"sprites/new.json", true},
                        Case{"../outside/secret.png", false}, Case{"sprites/../../outside/secret.png", false},
                        Case{"/etc/passwd", false}, Case{"escape/secret.png", false}, Case{"", false},
                        Case{"sprites\\inside.png", false}, Case{"..", false}, Case{".", false}}) {
    std::string problem;
    try {
      const fs::path resolved = platform::ContentPath::Resolve(root(), root(), c.written);
      // With a start of 0, rfind can match only at the beginning, so a result of 0 means the
      // resolved path starts with the root.
      EXPECT_EQ(resolved.string().rfind(root().string(), 0), 0u) << c.written << " -> " << resolved;
    } catch (const platform::ContentError& error) {
      problem = error.what();
    }
    // The text stays empty when nothing was thrown, so a bad path that resolves fails the search
    // in the else branch.
    if (c.inside) EXPECT_EQ(problem, "") << c.written;
    else EXPECT_NE(problem.find("is not a path inside the content folder"), std::string::npos) << c.written;
  }
}

TEST_F(ContentFolder, ABadSpriteIsRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Image paths are taken from the sprite's own folder: "../../outside/secret.png" goes from
  // sprites up past the content folder and into its sibling.
  for (const Case& c : {
           Case{R"({"kind": "sprite", "image": "../../outside/secret.png"})", "field 'image': '../../outside"},
           Case{R"({"kind": "sprite", "image": "/etc/passwd"})", "field 'image': '/etc/passwd' is not a path inside"},
           Case{R"({"kind": "sprite", "image": "../escape/secret.png"})", "is not a path inside the content folder"},
           Case{R"({"kind": "sprite", "image": 5})", "field 'image': expected a text, found 5"},
           Case{R"({"kind": "sprite", "iconOf": ["x"]})", "field 'iconOf': expected a text"},
           Case{R"({"kind": "sprite", "iconOf": "../outside/x"})", "field 'iconOf': '../outside/x.json' is not"},
           Case{R"({"kind": 5})", "field 'kind': expected a text, found 5"},
           Case{R"({"kind": "sprite", "size": [20000, 20000]})", "field 'size': each side must be from 1 to 4096"},
           Case{R"({"kind": "sprite", "colour": "#ffffff"})", "unknown key \"colour\""},
           Case{R"({"kind": "sprite", "format": 2})", "newer than this game reads (1); update the game"},
           Case{R"({"kind": "sprite", "format": "one"})", "\"format\" must be a whole number of 1 or more"},
       }) {
    Write(root() / "sprites" / "bad.json", c.text);
    const std::string message = LoadError<platform::Sprite>("sprites/bad");
    EXPECT_NE(message.find("sprites/bad.json"), std::string::npos) << c.text << ": " << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.text << ": " << message;
  }
  // From sprites, "../alias/inside.png" goes through the link back to sprites/inside.png. The load
  // must pass although that file holds plain text.
  Write(root() / "sprites" / "good.json", R"({"kind": "sprite", "format": 1, "image": "../alias/inside.png"})");
  EXPECT_EQ(LoadError<platform::Sprite>("sprites/good"), "");
}

// A failed field read once left the half-read asset registered: the next load returned it.
TEST_F(ContentFolder, ADataAssetWithABadFieldIsNotKeptHalfRead) {
  Write(root() / "stock.json", R"({"kind": "data", "type": "TestStock", "fields": {"boxes": "many"}})");
  platform::AssetLibrary assets(root());
  // Both loads use one library, since only then could the first leave something behind for the
  // second. LoadError would hide this by making a new library each time.
  EXPECT_THROW(assets.Load<TestStock>("stock"), platform::ContentError);
  EXPECT_THROW(assets.Load<TestStock>("stock"), platform::ContentError);
}

TEST_F(ContentFolder, AFifoOrADeviceIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo((root() / "sprites" / "pipe.json").c_str(), 0600), 0);
  const auto started = std::chrono::steady_clock::now();
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so the kind
  // of file has to be found out first.
  EXPECT_NE(LoadError<platform::Sprite>("sprites/pipe").find("not a regular file"), std::string::npos);
  // The link's name is inside the folder but its target is not, so the path rule refuses it. The
  // direct call below is what reaches the check for special files with a device.
  fs::create_symlink("/dev/zero", root() / "sprites" / "zero.wav");
  EXPECT_NE(LoadError<platform::AudioClip>("sprites/zero").find("not a path inside"), std::string::npos);
  EXPECT_THROW(platform::ContentPath::RefuseSpecialFile("/dev/zero"), platform::ContentError);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "reading a FIFO blocks";
}

TEST_F(ContentFolder, DeepNestingIsRefusedBeforeItIsParsed) {
  // Lists and objects are tried in turn. The brackets balance and the text is valid JSON, so depth
  // is the sole reason to refuse it.
  for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
    std::string text;
    for (int i = 0; i < 70000; ++i) text += open;
    text += "1";
    for (int i = 0; i < 70000; ++i) text += close;
    Write(root() / "deep.json", text);
    try {
      platform::AssetLibrary::ReadJsonFile(root() / "deep.json");
      // ADD_FAILURE does not leave the test, so the second shape is still tried when the first is
      // wrongly accepted.
      ADD_FAILURE() << "expected a content error";
    } catch (const platform::ContentError& error) {
      EXPECT_NE(std::string(error.what()).find("nested more than 256 deep"), std::string::npos) << error.what();
    }
  }
  Write(root() / "brackets.json", R"({"text": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"[[[["})");
  EXPECT_NO_THROW(platform::AssetLibrary::ReadJsonFile(root() / "brackets.json")) << "brackets in a text count for nothing";
}

}  // namespace
