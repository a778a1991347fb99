// The level components as the content files name them and their fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "level/GameManager.h"
#include "catalogue/LevelData.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "level/ShowWaypointPositions.h"
#include "level/Vehicle.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/content/SceneFile.h"

namespace {

namespace fs = std::filesystem;

// A scratch content folder that lives as long as the object. The process id in its name keeps test
// processes running side by side out of each other's files.
class ContentFolder {
 public:
  ContentFolder() : root_(fs::temp_directory_path() / ("townspot_level_content_" + std::to_string(::getpid()))) {
    // Removes what an earlier process with the same id may have left behind, for instance after a
    // crash that skipped the destructor.
    fs::remove_all(root_);
  }
  ~ContentFolder() { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and complete before a library reads it.
    std::ofstream(root_ / relative) << text;
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// Takes the content the whole way: files on disk, the asset library, a scene built from JSON, and
// then the fields of the components. Inside the JSON "@" refers to an asset by its path without
// extension and "#" to an object by its id.
TEST(LevelContent, ATownSceneWithItsTemplatesAndCatalogueLoadsIntoTheComponents) {
  ContentFolder folder;
  folder.Write("sprites/taxi.json", R"({"kind": "sprite", "color": "#ffcc00"})");
  // The fields box_collider, rb and agent all name "#taxi", the very object that carries them; the
  // checks further down want each of them set.
  folder.Write("vehicles/taxi.json", R"({"kind": "template", "object": {"id": "taxi", "name": "Taxi", "components": [
      {"type": "Vehicle", "isMoveOnWake": false, "vehicleImage": "@sprites/taxi", "box_collider": "#taxi", "rb": "#taxi",
       "agent": "#taxi"},
      {"type": "NavMeshAgent", "speed": 3.5}, {"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "Item", "_type": 3}]}})");
  folder.Write("data/LevelData.json", R"({"kind": "data", "type": "LevelData", "fields": {"levelsList": {"levels": [
      {"items": [{"itemType": 3, "itemPrefab": "@vehicles/taxi", "itemTotalCount": 2, "itemImage": "@sprites/taxi"}]}]}}})");
  platform::AssetLibrary assets(folder.root());
  platform::Engine engine([](int, platform::Scene&) {}, 1);
  platform::Scene& scene = engine.LoadEmptyScene();

  // GameManager comes first and refers to "#spot" and "#traffic", which are listed after it, so
  // references cannot be resolved object by object in reading order. Path p0 goes further and
  // names itself as its connecting path.
  const platform::Json objects = platform::Json::parse(R"([
    {"id": "gm", "name": "GameManager", "components": [{"type": "GameManager",
      "_levelData": "@data/LevelData",
      "_levelList": {"levels": [{"items": [{"itemType": 3, "itemPrefab": "@vehicles/taxi", "itemTotalCount": 2,
                                            "itemImage": "@sprites/taxi"}]}, {"items": []}]},
      "vehicleList_prefab": ["@vehicles/taxi"], "parkings": ["#spot"], "_itemParent": "#traffic",
      "totalVehicleCount": 12, "levelCount": 5, "perLevelItemCount": 2}]},
    {"id": "traffic", "name": "Traffic"},
    {"id": "spot", "name": "Parking"},
    {"id": "paths", "name": "Paths", "components": [{"type": "RenameChild", "paths": ["#p0"]}], "children": [
      {"id": "p0", "name": "Path0", "components": [{"type": "NavigationPath", "connectingPaths": ["#p0"],
                                                   "pathPoints": ["#a", "#b"]}],
       "children": [{"id": "a", "name": "A", "position": [0, 0, 0]}, {"id": "b", "name": "B", "position": [5, 0, 0]}]}]},
    {"id": "marks", "name": "Marks", "components": [{"type": "ShowWaypointPositions", "enable": true,
                                                    "rayColor": [1, 0, 0, 1]}]}
  ])");
  platform::SceneFile::Build(objects, scene, "town.json", assets);

  // Asked for only after Build, because the instance is the component that the scene content
  // creates.
  GameManager& manager = GameManager::Instance();
  EXPECT_EQ(manager.gameObject().name(), "GameManager");
  ASSERT_TRUE(manager._levelData);
  ASSERT_TRUE(manager._levelData->levelsList.has_value());
  // The file says 3, which is type2, since type0 has the value 1.
  EXPECT_EQ(manager._levelData->levelsList->levels.at(0).items.at(0).itemType, Generic::EnumClass::ItemType::type2);
  ASSERT_EQ(manager._levelList.levels.size(), 2u);
  const Items_data& entry = manager._levelList.levels[0].items.at(0);
  EXPECT_EQ(entry.itemTotalCount, 2);
  // The entry in the scene must point at the library's own template, not at a copy made for the
  // scene.
  EXPECT_EQ(entry.itemPrefab.get(), &assets.LoadTemplate("vehicles/taxi"));
  EXPECT_EQ(entry.itemImage.get(), assets.Load<platform::Sprite>("sprites/taxi"));
  ASSERT_EQ(manager.vehicleList_prefab.size(), 1u);
  const Vehicle* vehicle = manager.vehicleList_prefab[0]->GetComponent<Vehicle>();
  ASSERT_NE(vehicle, nullptr);
  // The sprite reached through the vehicle template and the one named by the scene are one object,
  // so an asset referred to twice is shared.
  EXPECT_EQ(vehicle->vehicleImage.get(), entry.itemImage.get());
  EXPECT_TRUE(vehicle->box_collider);
  EXPECT_TRUE(vehicle->agent);
  EXPECT_TRUE(vehicle->rb);
  EXPECT_FALSE(vehicle->isMoveOnWake);
  EXPECT_EQ(manager._itemParent->name(), "Traffic");
  EXPECT_EQ(manager.parkings.at(0)->name(), "Parking");
  EXPECT_EQ(manager.totalVehicleCount, 12);
  EXPECT_EQ(manager.levelCount, 5);
  EXPECT_EQ(manager.perLevelItemCount, 2);

  const RenameChild* paths = scene.FindObjectOfType<RenameChild>();
  ASSERT_NE(paths, nullptr);
  ASSERT_EQ(paths->paths.size(), 1u);
  const NavigationPath& path = *paths->paths[0];
  // The self-reference must lead back to this same component.
  EXPECT_EQ(path.connectingPaths.at(0).get(), &path);
  ASSERT_EQ(path.pathPoints.size(), 2u);
  // The second point is B, so the points keep the order of the file.
  EXPECT_EQ(path.pathPoints[1]->name(), "B");
  const auto* marks = scene.FindObjectOfType<Generic::ShowWaypointPositions>();
  ASSERT_NE(marks, nullptr);
  EXPECT_TRUE(marks->enable);
  EXPECT_EQ(marks->rayColor, (platform::Color{1, 0, 0, 1}));
}

}  // namespace
