#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/content/SceneDocuments.h"
#include "platform/core/ContentError.h"

namespace {

namespace fs = std::filesystem;

class SceneDocumentsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("townspot-documents-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    std::ofstream(path) << text;
    return path;
  }

  fs::path folder_;
};

// A file read ahead on the second thread reads as one read on the spot, is kept
// like it, and is read again once it changes.
TEST_F(SceneDocumentsTest, APrefetchedSceneReadsKeepsAndRefreshesLikeAnyOther) {
  const fs::path path = Write("main.json", R"({"kind": "scene", "name": "Main", "objects": []})");
  app::SceneDocuments documents;
  documents.Prefetch(path);
  const platform::Json& first = documents.Read(path);
  EXPECT_EQ(first["name"], "Main");
  EXPECT_EQ(&documents.Read(path), &first) << "kept, not read twice";

  Write("main.json", R"({"kind": "scene", "name": "Edited town", "objects": []})");
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
  EXPECT_EQ(documents.Read(path)["name"], "Edited town");
}

// A read ahead that fails tells why at the Read, as a read on the spot would,
// and a later Read tries the file again.
TEST_F(SceneDocumentsTest, APrefetchThatFailsThrowsFromTheReadNamingTheFile) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
  };
  for (const Case c : {Case{"missing.json", nullptr}, Case{"broken.json", "{\"kind\": "},
                       Case{"template.json", R"({"kind": "template", "object": {}})"}}) {
    const fs::path path = c.text ? Write(c.name, c.text) : folder_ / c.name;
    app::SceneDocuments documents;
    documents.Prefetch(path);
    try {
      documents.Read(path);
      ADD_FAILURE() << c.name << " was read";
    } catch (const platform::ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
    }
    Write(c.name, R"({"kind": "scene", "objects": []})");
    EXPECT_TRUE(documents.Read(path).contains("objects")) << c.name << " mended";
  }
}

}  // namespace
