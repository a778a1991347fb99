#include "level/LevelTypes.h"

#include "level/GameManager.h"
#include "level/ItemDetector.h"
#include "level/LevelGenerator.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "level/ShowWaypointPositions.h"
#include "level/Vehicle.h"
#include "platform/content/FieldCodec.h"

namespace {
// Limits of the numbers that size what a level allocates (see assets/README.md):
// far above any real town, far below what exhausts a machine.
constexpr std::int32_t kMostVehicles = 1000;
constexpr std::int32_t kMostLevels = 10000;
constexpr std::int32_t kWidestGrid = 1000;
}  // namespace

void GameManager::DescribeFields(platform::FieldList<GameManager>& fields) {
  fields.Field("_uiManger", &GameManager::_uiManger)
      .Field("_levelData", &GameManager::_levelData)
      .Field("_levelList", &GameManager::_levelList)
      .Field("vehicle_List", &GameManager::vehicle_List)
      .Field("path_list", &GameManager::path_list)
      .Field("_itemParent", &GameManager::_itemParent)
      .Field("totalVehicleCount", &GameManager::totalVehicleCount, 0, kMostVehicles)
      .Field("particleEffect", &GameManager::particleEffect)
      .Field("_currentLvl", &GameManager::_currentLvl)
      .Field("_vehicleName", &GameManager::_vehicleName)
      .Field("_spawnPoints", &GameManager::_spawnPoints)
      .Field("parkings", &GameManager::parkings)
      .Field("currentCount", &GameManager::currentCount)
      .Field("totalCount", &GameManager::totalCount)
      .Field("levelCount", &GameManager::levelCount, 0, kMostLevels)
      .Field("perLevelItemCount", &GameManager::perLevelItemCount, 0, kMostVehicles)
      .Field("vehicleList_prefab", &GameManager::vehicleList_prefab);
}

void ItemDetector::DescribeFields(platform::FieldList<ItemDetector>& fields) {
  fields.Field("clickEnable", &ItemDetector::clickEnable)
      .Field("tapPadding", &ItemDetector::tapPadding)
      .Field("missMark", &ItemDetector::missMark)
      .Field("missMarkParent", &ItemDetector::missMarkParent);
}

void LevelGenerator::DescribeFields(platform::FieldList<LevelGenerator>& fields) {
  fields.Field("width", &LevelGenerator::width, 0, kWidestGrid)
      .Field("height", &LevelGenerator::height, 0, kWidestGrid)
      .Field("wall", &LevelGenerator::wall)
      .Field("player", &LevelGenerator::player);
}

void NavigationPath::DescribeFields(platform::FieldList<NavigationPath>& fields) {
  fields.Field("connectingPaths", &NavigationPath::connectingPaths).Field("pathPoints", &NavigationPath::pathPoints);
}

void RenameChild::DescribeFields(platform::FieldList<RenameChild>& fields) {
  fields.Field("paths", &RenameChild::paths);
}

namespace Generic {

void ShowWaypointPositions::DescribeFields(platform::FieldList<ShowWaypointPositions>& fields) {
  fields.Field("rayColor", &ShowWaypointPositions::rayColor)
      .Field("path_objs", &ShowWaypointPositions::path_objs)
      .Field("enable", &ShowWaypointPositions::enable);
}

}  // namespace Generic

void Vehicle::DescribeFields(platform::FieldList<Vehicle>& fields) {
  fields.Field("rb", &Vehicle::rb)
      .Field("agent", &Vehicle::agent)
      .Field("box_collider", &Vehicle::box_collider)
      .Field("isMoveOnWake", &Vehicle::isMoveOnWake)
      .Field("defaultPath", &Vehicle::defaultPath)
      .Field("vehicleImage", &Vehicle::vehicleImage)
      .Field("currentPath", &Vehicle::currentPath)
      .Field("currentPathIndex", &Vehicle::currentPathIndex)
      .Field("nextDestintion", &Vehicle::nextDestintion)
      .Field("destionation", &Vehicle::destionation)
      .Field("lookalikeGroup", &Vehicle::lookalikeGroup)
      .Field("modelName", &Vehicle::modelName)
      .Field("modelNameId", &Vehicle::modelNameId);
}

void RegisterLevelTypes() {
  platform::RegisterType<GameManager>("GameManager");
  platform::RegisterType<ItemDetector>("ItemDetector");
  platform::RegisterType<LevelGenerator>("LevelGenerator");
  platform::RegisterType<NavigationPath>("NavigationPath");
  platform::RegisterType<RenameChild>("RenameChild");
  platform::RegisterType<Generic::ShowWaypointPositions>("Generic::ShowWaypointPositions");
  platform::RegisterType<Vehicle>("Vehicle");
}
