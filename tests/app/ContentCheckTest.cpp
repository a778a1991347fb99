// `check` on a small content folder: each thing the game relies on, broken once,
// is named; a file with several bad values has each of them named.
#include "app/author/ContentCheck.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/author/AuthorTool.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The prefab is given as an "@" reference to a template file. The icon is the same for each entry,
// so one sprite file serves them all.
Json Entry(int model, const char* prefab, int count) {
  return {{"itemType", model}, {"itemPrefab", prefab}, {"itemTotalCount", count}, {"itemImage", "@sprites/icon"},
          {"item_list", Json::array()}};
}

// The component fields refer to the object itself by id: for car_a, rb, agent and box_collider are
// all "#car_a", so the object must carry those components.
Json Vehicle(const std::string& id) {
  const std::string self = "#" + id;
  return {{"kind", "template"},
          {"object",
           {{"id", id},
            {"name", id},
            {"components",
             {{{"type", "BoxCollider"}, {"size", {2, 2, 4}}},
              {{"type", "Rigidbody"}, {"isKinematic", true}},
              {{"type", "NavMeshAgent"}, {"enabled", false}},
              {{"type", "Vehicle"}, {"rb", self}, {"agent", self}, {"box_collider", self}, {"vehicleImage", "@sprites/icon"}}}}}}};
}

// The files of a folder that passes every check; a case breaks one thing.
struct Town {
  // One level asking for 2 + 2 = 4 vehicles, which the manager's traffic of 10 can hold.
  Json catalogue = {{"levels", {{{"items", {Entry(1, "@templates/car_a", 2), Entry(2, "@templates/car_b", 2)}}}}}};
  Json carA = Vehicle("car_a");
  Json manager = {{"type", "GameManager"},
                  {"_levelData", "@data/LevelData"},
                  {"totalVehicleCount", 10},
                  {"vehicleList_prefab", {"@templates/car_a", "@templates/car_b"}}};
  // The smallest road set that passes: RenameChild names path #p0, and that path names its one
  // point, #p0_0. Emptying any link of this chain leaves no usable road.
  Json roads = {{"id", "paths"},
                {"name", "Paths"},
                {"components", {{{"type", "RenameChild"}, {"paths", {"#p0"}}}}},
                {"children", {{{"id", "p0"}, {"components", {{{"type", "NavigationPath"}, {"pathPoints", {"#p0_0"}}}}},
                               {"children", {{{"id", "p0_0"}, {"position", {0, 0, 5}}}}}}}}};
  Json sceneCatalogue;  // when set, the scene's own catalogue differs from the asset's

  // Returns a reference into car_a, so a case edits the template in place. An absent type throws,
  // which keeps a misspelt name from passing as a break.
  Json& components(const char* type) {
    for (Json& component : carA["object"]["components"])
      if (component["type"] == type) return component;
    throw std::logic_error(type);
  }
  // Returns right after the erase, because erasing invalidates the iterator. A type that is not
  // there leaves the list unchanged.
  void RemoveComponent(const char* type) {
    Json& list = carA["object"]["components"];
    for (auto it = list.begin(); it != list.end(); ++it)
      if ((*it)["type"] == type) return void(list.erase(it));
  }
};

// Makes the parent folders first, since a stream cannot create them, and replaces a file already
// there.
void WriteFile(const fs::path& path, const Json& document) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << document.dump(1) << "\n";
}

class ContentCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // the removal clears what an earlier run with the same id may have left.
    folder_ = fs::temp_directory_path() / ("content_check_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Rewrites each of its files on every call, so nothing broken by an earlier case survives in
  // them. Other files in the folder are left alone, which the journal test relies on.
  std::vector<std::string> Check(Town& town) {
    WriteFile(folder_ / "content.json", {{"scenes", {"scenes/main"}}});
    WriteFile(folder_ / "sprites/icon.json", {{"kind", "sprite"}, {"color", "#3366ff"}});
    WriteFile(folder_ / "templates/car_a.json", town.carA);
    // car_b is written intact whatever the case does, so a template fault shows up for car_a
    // alone.
    WriteFile(folder_ / "templates/car_b.json", Vehicle("car_b"));
    WriteFile(folder_ / "data/LevelData.json",
              {{"kind", "data"}, {"type", "LevelData"}, {"fields", {{"levelsList", town.catalogue}}}});
    // Works on a copy, so the town passed in keeps its manager without a catalogue.
    Json manager = town.manager;
    // By default the scene gets the same catalogue as the asset. A case that breaks an entry thus
    // breaks both alike and does not also report that they disagree.
    manager["_levelList"] = town.sceneCatalogue.is_null() ? town.catalogue : town.sceneCatalogue;
    WriteFile(folder_ / "scenes/main.json",
              {{"kind", "scene"},
               {"objects", {town.roads, {{"id", "game"}, {"name", "GameManager"}, {"components", {manager}}}}}});
    return app::ContentCheck(folder_).Run();
  }

  fs::path folder_;
};

// An empty list gives an empty string, so comparing with "" passes only without problems and
// otherwise prints them all.
std::string Lines(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += "\n  " + problem;
  return text;
}

TEST_F(ContentCheckTest, AFolderThatTheGameCanPlayHasNoProblems) {
  Town town;
  EXPECT_EQ(Lines(Check(town)), "");
}

TEST_F(ContentCheckTest, NamesEachThingTheGameReliesOn) {
  // The count is exact: a fault that brings extra reports along fails the case, even when the
  // expected line is among them.
  struct Case {
    const char* broken;
    std::function<void(Town&)> breakIt;
    const char* expected;
    std::size_t problems;
  };
  // The first three cases remove a component and also the Vehicle field that refers to it, and
  // expect two problems. The others expect one. Traffic of 3 is too small for the level's 2 + 2 =
  // 4. In the last case the scene holds level 0 twice against the asset's one; index 0 agrees, so
  // the difference starts at level 1.
  const Case cases[] = {
      {"collider", [](Town& t) { t.RemoveComponent("BoxCollider"); t.components("Vehicle").erase("box_collider"); },
       "template 'car_a' (#car_a) has no BoxCollider: a tap cannot hit it", 2},
      {"agent", [](Town& t) { t.RemoveComponent("NavMeshAgent"); t.components("Vehicle").erase("agent"); },
       "has no NavMeshAgent: it cannot drive", 2},
      {"body", [](Town& t) { t.RemoveComponent("Rigidbody"); t.components("Vehicle").erase("rb"); },
       "template 'car_a' (#car_a) has no Rigidbody", 2},
      {"template list", [](Town& t) { t.manager["vehicleList_prefab"][1] = nullptr; },
       "vehicleList_prefab[1]: names no template", 1},
      {"entry's template", [](Town& t) { t.catalogue["levels"][0]["items"][1]["itemPrefab"] = nullptr; },
       "level 0, entry 1: itemPrefab names no template", 1},
      {"entry's icon", [](Town& t) { t.catalogue["levels"][0]["items"][0]["itemImage"] = nullptr; },
       "level 0, entry 0: itemImage names no icon", 1},
      {"model twice", [](Town& t) { t.catalogue["levels"][0]["items"][1]["itemType"] = 1; },
       "level 0, entry 1: model type0 twice in the level", 1},
      {"template twice", [](Town& t) { t.catalogue["levels"][0]["items"][1]["itemPrefab"] = "@templates/car_a"; },
       "level 0, entry 1: template 'car_a' (#car_a) twice in the level", 1},
      {"nothing to find", [](Town& t) { t.catalogue["levels"][0]["items"][0]["itemTotalCount"] = 0; },
       "itemTotalCount 0 asks for nothing", 1},
      {"traffic too small", [](Town& t) { t.manager["totalVehicleCount"] = 3; },
       "level 0 asks for 4 vehicles, more than the 3 of the traffic", 1},
      {"no roads", [](Town& t) { t.roads["components"][0]["paths"] = Json::array(); },
       "no RenameChild whose paths all have points", 1},
      {"catalogues disagree", [](Town& t) { t.sceneCatalogue = {{"levels", {t.catalogue["levels"][0], t.catalogue["levels"][0]}}}; },
       "field '_levelList' disagrees with @data/LevelData's levelsList from level 1 on (2 levels against 1)", 1},
  };
  // Each case starts from a fresh town, so breaks do not add up, and the expectations let the
  // remaining cases run after a failure.
  for (const Case& c : cases) {
    Town town;
    c.breakIt(town);
    const std::vector<std::string> problems = Check(town);
    const std::string text = Lines(problems);
    EXPECT_EQ(problems.size(), c.problems) << c.broken << ":" << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.broken << ": expected '" << c.expected << "' in" << text;
  }
}

// The bad values are spread over the scene, a template and the data asset, two or more in each, so
// stopping at a file's first one would miss a line expected below.
TEST_F(ContentCheckTest, ReadsPastEachBadValueOfAFile) {
  Town town;
  town.manager["totalVehicleCount"] = "many";
  town.roads["children"][0]["children"][0]["position"] = "here";
  town.carA["object"]["components"][0]["size"] = "big";
  town.components("Vehicle")["speed"] = 3;
  town.catalogue["levels"][0]["items"][0]["itemPrefab"] = 7;
  // This call is only for the files it writes. The asset is then replaced and the checker run
  // directly, because another Check would write the asset without its second bad field.
  Check(town);
  WriteFile(folder_ / "data/LevelData.json",  // a second bad field in the asset
            {{"kind", "data"}, {"type", "LevelData"}, {"fields", {{"levelsList", town.catalogue}, {"owner", "me"}}}});
  const std::string text = Lines(app::ContentCheck(folder_).Run());
  // Only the presence of each line is checked, not the number of problems, so further reports are
  // allowed here.
  for (const char* expected : {"main.json: object 'GameManager' (#game): component 'GameManager': field 'totalVehicleCount'",
                               "main.json: object 'p0_0' (#p0_0): field 'position'",
                               "car_a.json: object 'car_a' (#car_a): component 'BoxCollider': field 'size'",
                               "car_a.json: object 'car_a' (#car_a): component 'Vehicle': field 'speed'",
                               "LevelData.json: field 'levelsList'", "LevelData.json: field 'owner': no such field"})
    EXPECT_NE(text.find(expected), std::string::npos) << "expected '" << expected << "' in" << text;
}

TEST_F(ContentCheckTest, NamesAnEditLeftHalfDone) {
  Town town;
  // Builds the folder before the journal is written, as the stream would not create it.
  Check(town);
  std::ofstream(app::AuthorTool::JournalOf(folder_)) << "{}";
  // The second Check rewrites the town's files but removes nothing, so the journal is still there.
  // The town itself is intact, which leaves the journal as the cause of the report.
  EXPECT_NE(Lines(Check(town)).find("an edit was stopped before it replaced all its files"), std::string::npos);
}

}  // namespace
