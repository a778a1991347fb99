#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "platform/content/AssetLibrary.h"
#include "platform/content/Reflection.h"

namespace {

// A content file with the given text, removed again at the end of the test.
class ScratchJsonFile {
 public:
  explicit ScratchJsonFile(const std::string& text)
      : path_(std::filesystem::temp_directory_path() /
              ("townspot-json-read-" + std::to_string(getpid()) + ".json")) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~ScratchJsonFile() { std::filesystem::remove(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ContentErrorOf(const std::string& text) {
  ScratchJsonFile file(text);
  try {
    platform::AssetLibrary::ReadJsonFile(file.path());
  } catch (const platform::ContentError& error) {
    return error.what();
  }
  return "";
}

TEST(JsonFileRead, TextThatIsNotJsonIsAContentErrorNamingTheFile) {
  for (const std::string text : {"", "[1,", "{\"kind\": }", "\x8b\x00"}) {
    const std::string message = ContentErrorOf(text);
    EXPECT_NE(message.find("not valid JSON"), std::string::npos) << text << ": " << message;
    EXPECT_NE(message.find("townspot-json-read-"), std::string::npos) << message;
  }
}

// A number beyond the double range is a JSON error of its own kind (not a parse
// error); it once escaped as an unexpected exception and ended the program.
TEST(JsonFileRead, NumberBeyondTheDoubleRangeIsAContentError) {
  for (const std::string text : {"[1e400]", "{\"objects\": [{\"position\": [-3E9999, 0, 0]}]}"}) {
    const std::string message = ContentErrorOf(text);
    EXPECT_NE(message.find("not valid JSON"), std::string::npos) << text << ": " << message;
  }
}

}  // namespace
