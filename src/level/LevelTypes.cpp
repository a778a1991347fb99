/*
 * Gives the level's component types and their fields the names under which content can refer to
 * them. Each DescribeFields pairs name strings with member pointers, some with a lowest and
 * highest value, and RegisterLevelTypes puts the types on the registry. The strings are
 * independent of the C++ identifiers: renaming a member leaves its content name as it was, while
 * changing a string cuts off content that still uses the old one. Members left out of a list, such
 * as NavigationPath's cached positions, are out of content's reach.
 */
#include "level/LevelTypes.h"

#include "level/GameManager.h"
#include "level/ControllerPlay.h"
#include "level/HintGuide.h"
#include "level/IdleNudge.h"
#include "level/Landmark.h"
#include "level/ItemDetector.h"
#include "level/LevelGenerator.h"
#include "level/LevelListMenu.h"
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
// Applies to each side alone, so the largest grid is 1000 x 1000, a million cells.
constexpr std::int32_t kWidestGrid = 1000;
}  // namespace

void GameManager::DescribeFields(platform::FieldList<GameManager>& fields) {
  // The counts with a range are totalVehicleCount and perLevelItemCount, up to 1000, and
  // levelCount, up to 10000. currentCount and totalCount are described without one, so code that
  // reads them cannot count on a bound from here.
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

void ControllerPlay::DescribeFields(platform::FieldList<ControllerPlay>& fields) {
  fields.Field("panScreensPerSecond", &ControllerPlay::panScreensPerSecond)
      .Field("zoomFactorPerSecond", &ControllerPlay::zoomFactorPerSecond)
      .Field("cursorScreensPerSecond", &ControllerPlay::cursorScreensPerSecond)
      .Field("stickDeadZone", &ControllerPlay::stickDeadZone)
      .Field("ring", &ControllerPlay::ring);
}

void ItemDetector::DescribeFields(platform::FieldList<ItemDetector>& fields) {
  fields.Field("clickEnable", &ItemDetector::clickEnable)
      .Field("tapPadding", &ItemDetector::tapPadding)
      .Field("missMark", &ItemDetector::missMark)
      .Field("missMarkParent", &ItemDetector::missMarkParent);
}

void LevelGenerator::DescribeFields(platform::FieldList<LevelGenerator>& fields) {
  // Zero is allowed for either side, so code that walks the grid has to cope with an empty one.
  fields.Field("width", &LevelGenerator::width, 0, kWidestGrid)
      .Field("height", &LevelGenerator::height, 0, kWidestGrid)
      .Field("wall", &LevelGenerator::wall)
      .Field("player", &LevelGenerator::player);
}

void LevelListMenu::DescribeFields(platform::FieldList<LevelListMenu>& fields) {
  // Apart from rowHeight these are references to objects of the scene. The listed levels, the
  // first row in view and the drag remainder are left out, so content cannot preset them.
  fields.Field("openButton", &LevelListMenu::openButton)
      .Field("panel", &LevelListMenu::panel)
      .Field("closeArea", &LevelListMenu::closeArea)
      .Field("todayButton", &LevelListMenu::todayButton)
      .Field("todayText", &LevelListMenu::todayText)
      .Field("backButton", &LevelListMenu::backButton)
      .Field("backText", &LevelListMenu::backText)
      .Field("rowTemplate", &LevelListMenu::rowTemplate)
      .Field("emptyText", &LevelListMenu::emptyText)
      .Field("rowHeight", &LevelListMenu::rowHeight);
}

void NavigationPath::DescribeFields(platform::FieldList<NavigationPath>& fields) {
  // The cached pointPositions_ is left out because it follows from pathPoints and is rebuilt on
  // demand.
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
  // Setup and driving state sit side by side. isMoveOnWake is also what ParkingLots reads to tell
  // vehicles on the road from standing ones, so a vehicle that starts with it set is not taken as
  // a bay's occupant.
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

void HintGuide::DescribeFields(platform::FieldList<HintGuide>& fields) {
  // maxCharges starts at 1 and startCharges at 0, so a level may begin with no charge ready but
  // has room for at least one. The fields in seconds carry no range.
  fields.Field("game", &HintGuide::game)
      .Field("dragCamera", &HintGuide::dragCamera)
      .Field("hintButton", &HintGuide::hintButton)
      .Field("buttonLabel", &HintGuide::buttonLabel)
      .Field("chargesText", &HintGuide::chargesText)
      .Field("clueLine", &HintGuide::clueLine)
      .Field("clueText", &HintGuide::clueText)
      .Field("hudCovers", &HintGuide::hudCovers)
      .Field("maxCharges", &HintGuide::maxCharges, 1, 99)
      .Field("startCharges", &HintGuide::startCharges, 0, 99)
      .Field("rechargeSeconds", &HintGuide::rechargeSeconds)
      .Field("glideSeconds", &HintGuide::glideSeconds)
      .Field("pulseSeconds", &HintGuide::pulseSeconds)
      .Field("clueSeconds", &HintGuide::clueSeconds)
      .Field("followSeconds", &HintGuide::followSeconds);
}

void IdleNudge::DescribeFields(platform::FieldList<IdleNudge>& fields) {
  fields.Field("game", &IdleNudge::game)
      .Field("hudCovers", &IdleNudge::hudCovers)
      .Field("idleSeconds", &IdleNudge::idleSeconds)
      .Field("wiggleSeconds", &IdleNudge::wiggleSeconds)
      .Field("wiggleScale", &IdleNudge::wiggleScale);
}

void Landmark::DescribeFields(platform::FieldList<Landmark>& fields) { fields.Field("place", &Landmark::place).Field("placeId", &Landmark::placeId); }

// Keeps no flag of its own, so a repeated call goes through RegisterType again for each type and
// relies on it to accept a known name. A new component type needs a line here besides its
// DescribeFields, or content cannot name it.
void RegisterLevelTypes() {
  platform::RegisterType<ControllerPlay>("ControllerPlay");
  platform::RegisterType<HintGuide>("HintGuide");
  platform::RegisterType<IdleNudge>("IdleNudge");
  platform::RegisterType<Landmark>("Landmark");
  platform::RegisterType<GameManager>("GameManager");
  platform::RegisterType<ItemDetector>("ItemDetector");
  platform::RegisterType<LevelGenerator>("LevelGenerator");
  platform::RegisterType<LevelListMenu>("LevelListMenu");
  platform::RegisterType<NavigationPath>("NavigationPath");
  platform::RegisterType<RenameChild>("RenameChild");
  // The namespace is part of the registered name, so content has to spell it in full.
  platform::RegisterType<Generic::ShowWaypointPositions>("Generic::ShowWaypointPositions");
  platform::RegisterType<Vehicle>("Vehicle");
}
