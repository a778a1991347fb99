/*
 * Checks how edits to live scene objects and data assets reach the JSON files that describe them.
 * The fixture writes a small scene file and builds the same objects in memory, so that a test can
 * change a component, have a ContentDocument copy the field over and compare the resulting JSON.
 * An edit changes only the document in memory; the disk changes when SaveAll runs. Further tests
 * cover edits that the file has no place for, a save that fails for one of several files, and
 * files that cannot be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/author/AuthorError.h"
#include "app/author/ContentDocument.h"
#include "audio/SoundData.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Scene.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using app::ContentDocument;
using platform::Json;

namespace {

// A scene file in a scratch folder, loaded the way townspot-author loads it: into
// a dormant scene, with the shipped content as the asset library.
class ContentDocumentTest : public testing::Test {
 protected:
  // Key order and the object's tag written before its components show what the writer keeps as read.
  static constexpr const char* kScene = R"({
  "objects": [
    {
      "name": "Main Camera",
      "id": "cam",
      "tag": "kept",
      "components": [
        { "type": "Camera", "fieldOfView": 30 },
        { "type": "AudioSource", "loop": true }
      ]
    },
    {
      "id": "button",
      "components": [ { "type": "Image" }, { "type": "Button" } ]
    }
  ]
})";

  // The file is written and the scene built from the same text, so a live object can be matched
  // with its entry in the file. The process id in the folder's name keeps parallel runs apart.
  ContentDocumentTest()
      : folder_(std::filesystem::path(testing::TempDir()) / ("townspot_document_" + std::to_string(getpid()))),
        assets_(TOWNSPOT_DEFAULT_ASSETS),
        scene_("author", 0, true) {
    std::filesystem::create_directories(folder_);
    scenePath_ = folder_ / "town.json";
    Write(scenePath_, kScene);
    Json objects = Json::parse(kScene)["objects"];
    // The roots come in the order of the file's "objects" array, which camera() and button() rely
    // on.
    roots_ = platform::SceneFile::Build(objects, scene_, scenePath_.string(), assets_);
  }
  ~ContentDocumentTest() override { std::filesystem::remove_all(folder_); }

  // The temporary stream is flushed and closed at the end of the statement, so the text is on disk
  // before the next call reads it.
  static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
  // A missing file reads as empty text.
  static std::string Read(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }
  // Index 0 is the object with the id "cam", index 1 the one with the id "button".
  platform::GameObject& camera() { return *roots_[0]; }
  platform::GameObject& button() { return *roots_[1]; }

  std::filesystem::path folder_;
  std::filesystem::path scenePath_;
  platform::AssetLibrary assets_;
  platform::Scene scene_;
  std::vector<platform::GameObject*> roots_;
};

TEST_F(ContentDocumentTest, AChangedFieldIsWrittenInPlaceAndTheRestStaysAsRead) {
  ContentDocument document(scenePath_);
  // The live component changes first, because SetComponentField is given only the field's name and
  // takes the value from the component.
  camera().GetComponent<platform::Camera>()->fieldOfView = 20;
  document.SetComponentField(*camera().GetComponent<platform::Camera>(), "fieldOfView", assets_);
  // The file has no "volume" yet, so the key is added after those already there, with the
  // component's current value of 1.0.
  document.SetComponentField(*camera().GetComponent<platform::AudioSource>(), "volume", assets_);
  document.SetObjectName(camera());  // unchanged: writes nothing
  camera().SetName("Top Camera");
  document.SetObjectName(camera());
  document.SetObjectName(button());  // its name is its id, which the file leaves out
  // The text is indented by one space a level and ends in a newline. The edited field is written
  // as a float, 20.0, and the untouched keys keep their order, with "tag" still ahead of
  // "components".
  EXPECT_EQ(document.Text(), R"({
 "objects": [
  {
   "name": "Top Camera",
   "id": "cam",
   "tag": "kept",
   "components": [
    {
     "type": "Camera",
     "fieldOfView": 20.0
    },
    {
     "type": "AudioSource",
     "loop": true,
     "volume": 1.0
    }
   ]
  },
  {
   "id": "button",
   "components": [
    {
     "type": "Image"
    },
    {
     "type": "Button"
    }
   ]
  }
 ]
}
)");
}

TEST_F(ContentDocumentTest, ReferencesAreWrittenAsTheFilesWriteThem) {
  ContentDocument document(scenePath_);
  auto& source = *camera().GetComponent<platform::AudioSource>();
  auto& buttonComponent = *button().GetComponent<platform::Button>();
  source.clip = assets_.Load<platform::AudioClip>("sounds/click");
  buttonComponent.targetGraphic = button().GetComponent<platform::Image>();
  document.SetComponentField(source, "clip", assets_);
  document.SetComponentField(buttonComponent, "targetGraphic", assets_);
  // An asset is written as "@" and its library path. Index 1 is the AudioSource, the second
  // component that the file lists for the camera.
  EXPECT_EQ(document.json()["objects"][0]["components"][1]["clip"], "@sounds/click");
  // A component is referred to by "#" and the id of the object that holds it, so the Image on the
  // button becomes "#button".
  EXPECT_EQ(document.json()["objects"][1]["components"][1]["targetGraphic"], "#button");

  // An object made at run time has no lasting identity in the file.
  buttonComponent.targetGraphic = &scene_.CreateGameObject("Spare").AddComponent<platform::Image>();
  document.SetComponentField(buttonComponent, "targetGraphic", assets_);
  // The reference to the spare object's Image replaces the "#button" written above with null, so
  // no stale id stays behind.
  EXPECT_TRUE(document.json()["objects"][1]["components"][1]["targetGraphic"].is_null());
}

TEST_F(ContentDocumentTest, WhatTheFileDoesNotDescribeIsAnAuthorErrorNamingTheFile) {
  ContentDocument document(scenePath_);
  platform::GameObject& spare = scene_.CreateGameObject("Spare");
  // Runs `edit` and expects an AuthorError whose message contains `part`. An exception of another
  // type is not caught here and fails the test.
  const auto expectError = [&](auto edit, const std::string& part) {
    try {
      edit();
      ADD_FAILURE() << "no error; expected one mentioning " << part;
    } catch (const app::AuthorError& error) {
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
  };
  auto& cameraComponent = *camera().GetComponent<platform::Camera>();
  expectError([&] { document.SetComponentField(cameraComponent, "zoom", assets_); }, "no authored field 'zoom'");
  // The spare object was created in the scene and not read from the file; its id is empty, as the
  // quotes in the message show.
  expectError([&] { document.SetObjectName(spare); }, scenePath_.string() + ": no object with the id ''");
  // A component that the file does not list at its place.
  auto& added = camera().AddComponent<platform::Image>();
  // The Image exists only on the live camera; the file lists just a Camera and an AudioSource for
  // it.
  expectError([&] { document.SetComponentField(added, "fillAmount", assets_); }, "has no Image in the file");
  // A Camera belongs to a scene object, while SetAssetField takes only data assets.
  expectError([&] { document.SetAssetField(cameraComponent, "fieldOfView", assets_); }, "not a data asset");
  // All four refused edits went to this one document, so a partial change by any of them would
  // show here.
  EXPECT_EQ(document.json(), Json::parse(kScene)) << "a failed edit changes nothing";
}

TEST_F(ContentDocumentTest, AnAssetFieldIsWrittenUnderFields) {
  const std::filesystem::path copy = folder_ / "SoundData.json";
  // Works on a copy, so the shipped file stays untouched.
  std::filesystem::copy_file(std::filesystem::path(TOWNSPOT_DEFAULT_ASSETS) / "data/SoundData.json", copy);
  auto& sounds = *assets_.Load<SoundData>("data/SoundData");
  // Cuts the list to its first entry and gives that one another clip. The file must then hold an
  // array of one, which shows that the whole field is replaced and not merged with the old list.
  sounds.AudioDatas.resize(1);
  sounds.AudioDatas[0].AudioClip = assets_.Load<platform::AudioClip>("sounds/level_failed");
  ContentDocument document(copy);
  document.SetAssetField(sounds, "AudioDatas", assets_);
  EXPECT_EQ(document.json()["kind"], "data");
  EXPECT_EQ(document.json()["fields"]["AudioDatas"],
            Json::parse(R"([{"AudioID": "BackgroundMusic_default", "AudioClip": "@sounds/level_failed"}])"));
  EXPECT_EQ(std::next(document.json().begin()).key(), "kind") << "keys stay in the order read";
}

TEST_F(ContentDocumentTest, SaveAllReplacesEveryFileOrLeavesEveryOriginalWhole) {
  const std::filesystem::path second = folder_ / "second.json";
  Write(second, "{\"objects\": []}\n");
  ContentDocument first(scenePath_);
  ContentDocument other(second);
  // Changes the JSON directly, without a live object, since only the saving is under test here.
  first.json()["objects"][0]["zoom"] = "changed";
  other.json()["objects"] = Json::array({"x"});
  // The journal lies in the same folder as the files and serves the whole group, not one document.
  ContentDocument::SaveAll(folder_ / ".journal", {&first, &other});
  EXPECT_EQ(Read(scenePath_), first.Text());
  EXPECT_EQ(Read(second), "{\n \"objects\": [\n  \"x\"\n ]\n}\n");

  // The second file's folder is gone, so it cannot be written: the first stays as it was.
  const std::string before = Read(scenePath_);
  // The document reads its file when it is constructed, so the folder can be removed afterwards
  // and only the save fails.
  const std::filesystem::path gone = folder_ / "gone";
  std::filesystem::create_directories(gone);
  Write(gone / "lost.json", "{}");
  ContentDocument lost(gone / "lost.json");
  std::filesystem::remove_all(gone);
  // Makes the first document differ from its file again. Otherwise the comparison with `before`
  // would pass even if the file had been rewritten.
  first.json()["objects"][0]["zoom"] = "changed again";
  // The good document comes first in the list, so a save that wrote file by file would have
  // replaced it before reaching the lost one.
  EXPECT_THROW(ContentDocument::SaveAll(folder_ / ".journal", {&first, &lost}), app::AuthorError);
  EXPECT_EQ(Read(scenePath_), before);
  // The failed save must also clear away its temporary files.
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
}

TEST_F(ContentDocumentTest, AFileThatIsMissingOrNotJsonIsAContentError) {
  // The text breaks off inside the array, so the file exists but does not parse.
  Write(folder_ / "broken.json", "{\"objects\": [");
  for (const char* name : {"missing.json", "broken.json"}) {
    SCOPED_TRACE(name);
    try {
      // The constructor itself has to throw, so no document without content can come into being.
      ContentDocument document(folder_ / name);
      ADD_FAILURE() << "read without an error";
    } catch (const platform::ContentError& error) {
      EXPECT_NE(std::string(error.what()).find((folder_ / name).string()), std::string::npos) << error.what();
    }
  }
}

}  // namespace
