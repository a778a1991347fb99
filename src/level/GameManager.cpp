#include "level/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "generic/AccessibilityPrefs.h"
#include "audio/GameFeedback.h"
#include "generic/CustomUtlity.h"
#include "level/DailyTown.h"
#include "level/JunctionLayout.h"
#include "level/LevelDifficulty.h"
#include "level/ParkingLots.h"
#include "level/PlayChoice.h"
#include "level/RenameChild.h"
#include "level/StarRating.h"
#include "catalogue/StoredCount.h"
#include "level/Vehicle.h"
#include "platform/scene/Camera.h"
#include "platform/navigation/NavigationService.h"
#include "platform/traffic/Footprint.h"
#include "platform/scene/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsService.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceBatch.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

std::int32_t GameManager::CurrentLevelIndex() { return StoredCount::ReadCreatingZero(currentLevel); }

void GameManager::SetCurrentLevelIndex(std::int32_t index) { platform::PlayerPrefs::SetInt(currentLevel, index); }

void GameManager::Awake() { GenericSingletonClass<GameManager>::Awake(); }

namespace {

// pick(n): a whole number from 0 to n - 1 from the shared random source.
std::size_t Pick(std::size_t count) {
  return static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(count)));
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The model's template, whose names its task card shows.
const Vehicle* TemplateOf(const Items_data& entry) {
  return entry.itemPrefab ? entry.itemPrefab->GetComponent<Vehicle>() : nullptr;
}

void MoveTo(platform::GameObject& object, const platform::Transform& pose) {
  object.transform().SetPositionAndRotation(pose.position(), pose.rotation());
}

}  // namespace

// ---- Loading ----

void GameManager::Start() {
  platform::Time::SetTimeScale(1);  // a completed level left time frozen
  vehicle_List.clear();
  for (Item* item : platform::FindObjectsOfType<Item>()) vehicle_List.emplace_back(item);
  path_list.clear();
  if (RenameChild* roads = platform::FindObjectOfType<RenameChild>()) path_list = roads->paths;
  NewLevelLoadLogic();
}

void GameManager::NewLevelLoadLogic() {
  platform::Log::Debug("__" + std::to_string(_levelList.levels.size()));
  const Levels* level = LevelToPlay();
  if (!level) return;
  _currentLvl = *level;
  if (_uiManger) _uiManger->CleanElements();
  vehicle_List.clear();
  _vehicleName.clear();
  _spawnPoints.clear();
  std::int32_t wantedCount = 0;
  const bool roadsUsable = RoadsAreUsable();
  if (roadsUsable) CollectSpawnPoints();

  // The entries are filled in place: the taps of this level search the same copy.
  for (Items_data& entry : _currentLvl.items) {
    if (_uiManger) {
      const Vehicle* model = TemplateOf(entry);
      _uiManger->CreateElement(entry, model ? model->modelName : "", model ? model->modelNameId : "");
    }
    if (roadsUsable) SpawnWantedVehicles(entry, wantedCount);
  }
  platform::Log::Debug(std::to_string(wantedCount) + "_" + std::to_string(SpawnPasses(wantedCount)));
  if (roadsUsable) SpawnFillers(wantedCount);
  if (roadsUsable) ParkingLots::Attach(*this);
  StartLevelClock();
  CheckForLevelComplete();
}

void GameManager::StartLevelClock() {
  levelStartTime_ = platform::Time::time();
  wrongTaps_ = 0;
  findsNeeded_ = 0;
  for (const Items_data& entry : _currentLvl.items)
    findsNeeded_ += std::max(entry.itemTotalCount - entry.ItemCurrentCount(), 0);
  if (!_uiManger) return;
  if (playChoice_ == PlayChoice::Today)
    _uiManger->SetTodayCaption();
  else
    _uiManger->SetLevelNumber((playChoice_ >= 0 ? playChoice_ : CurrentLevelIndex()) + 1);
}

const Levels* GameManager::LevelToPlay() {
  const auto levelCount = static_cast<std::int32_t>(_levelList.levels.size());
  if (levelCount == 0) {
    platform::Log::Warning("the level catalogue of GameManager has no levels: there is nothing to play");
    return nullptr;
  }
  playChoice_ = PlayChoice::Stored();
  if (playChoice_ == PlayChoice::Today) {
    const std::int32_t today = DailyTown::Today();
    todayLevel_ = DailyTown::LevelOf(today, _levelList, perLevelItemCount);
    if (!PlayChoice::TodayStartedOn(today)) PlayChoice::ChooseToday(todayLevel_, today);
    platform::Random::Seed(DailyTown::TrafficSeed(today));
  } else if (playChoice_ >= levelCount || (playChoice_ < 0 && playChoice_ != PlayChoice::CurrentPlace)) {
    platform::Log::Warning("the stored choice of level " + std::to_string(playChoice_) +
                           " is not one of the catalogue: playing on from the player's place");
    PlayChoice::ChooseCurrentPlace();
    playChoice_ = PlayChoice::CurrentPlace;
  }
  Items_data::SetCountScope(PlayChoice::CountScope(playChoice_));
  if (playChoice_ == PlayChoice::Today) return &todayLevel_;
  if (playChoice_ >= 0) return &_levelList.levels[static_cast<std::size_t>(playChoice_)];
  std::int32_t index = CurrentLevelIndex();
  if (index < 0 || index >= levelCount) {
    // A shrunk catalogue or an edited store: start again from the first level.
    platform::Log::Warning("the stored level index " + std::to_string(index) + " is not one of the " +
                           std::to_string(levelCount) + " levels of the catalogue: playing the first level");
    index = 0;
    SetCurrentLevelIndex(index);
  }
  return &_levelList.levels[static_cast<std::size_t>(index)];
}

bool GameManager::RoadsAreUsable() const {
  const bool usable = !path_list.empty() && std::all_of(path_list.begin(), path_list.end(), [](const auto& path) {
    return path && !path->pathPoints.empty() && path->pathPoints.front();
  });
  if (!usable)
    platform::Log::Warning("the town has no usable road paths (each needs at least one point): no traffic is spawned");
  return usable;
}

void GameManager::CollectSpawnPoints() {
  for (const auto& path : path_list)
    for (const auto& point : path->pathPoints) _spawnPoints.push_back(point);
  junctionBoxes_ = JunctionLayout::From(path_list);
  if (auto* navigation = platform::ServiceLocator<platform::NavigationService>::TryGet())
    navigation->SetJunctions(junctionBoxes_);
}

// One placed in a junction holds it until it can leave, and its road out may be
// full from the start: vehicles start between junctions where there is room.
bool GameManager::ReachesIntoAJunction(const platform::GameObject& clone) const {
  const platform::Footprint body = platform::Footprint::Of(clone);
  return std::any_of(junctionBoxes_.begin(), junctionBoxes_.end(),
                     [&](const platform::JunctionBox& box) { return box.Contains(body.x, body.z, body.halfLength); });
}

bool GameManager::FitsParkingBay(const platform::GameObject& clone, const platform::Transform& bay) {
  const platform::Footprint body = platform::Footprint::Of(clone);
  const platform::Vector3 centre = bay.position();
  const platform::Vector3 facing = bay.rotation() * platform::Vector3(0, 0, 1);
  const float bayYaw = std::atan2(facing.x, facing.z);
  const float bs = std::sin(bayYaw), bc = std::cos(bayYaw);
  const float s = std::sin(body.yaw), c = std::cos(body.yaw);
  for (const float along : {-body.halfLength, body.halfLength})
    for (const float across : {-body.halfWidth, body.halfWidth}) {
      const float dx = body.x + s * along + c * across - centre.x, dz = body.z + c * along - s * across - centre.z;
      const float depth = dx * bs + dz * bc, side = dx * bc - dz * bs;  // in the bay's own axes
      if (std::abs(depth) > ParkingBayDepth / 2 + 0.01f || std::abs(side) > ParkingBayWidth / 2 + 0.01f) return false;
    }
  return true;
}

bool GameManager::HasRoomFor(const platform::GameObject& clone) const {
  const platform::Footprint body = platform::Footprint::Of(clone);
  return std::none_of(vehicle_List.begin(), vehicle_List.end(), [&](const platform::Ref<Item>& item) {
    return item && &item->gameObject() != &clone && item->gameObject().activeInHierarchy() &&
           body.Overlaps(platform::Footprint::Of(item->gameObject()));
  });
}

// Moves the clone to the first spawn point from `first` on where it fits and
// returns that point; null, leaving it at the last one tried, when none has room.
platform::Ref<platform::GameObject> GameManager::MoveToFreeSpawnPoint(platform::GameObject& clone, std::size_t first) {
  for (const bool clearOfJunctions : {true, false})  // a point clear of the junctions, if there is one
    for (std::size_t tried = 0; tried < _spawnPoints.size(); ++tried) {
      const auto& point = _spawnPoints[(first + tried) % _spawnPoints.size()];
      if (!point) continue;
      MoveTo(clone, point->transform());
      if (HasRoomFor(clone) && !(clearOfJunctions && ReachesIntoAJunction(clone))) return point;
    }
  return {};
}

void GameManager::SpawnWantedVehicles(Items_data& entry, std::int32_t& wantedCount) {
  if (!entry.itemPrefab) {
    if (entry.ItemCurrentCount() < entry.itemTotalCount)
      platform::Log::Warning("a task entry of model " + Generic::ItemTypeName(entry.itemType) +
                             " has no vehicle template: none of it is spawned");
    return;
  }
  platform::Transform* parent = _itemParent ? &_itemParent->transform() : nullptr;
  for (std::int32_t k = entry.ItemCurrentCount(); k < entry.itemTotalCount; ++k) {
    NavigationPath* path = path_list[Pick(path_list.size())].get();
    const platform::Transform& start = path->pathPoints[0]->transform();
    platform::GameObject& clone = platform::Instantiate(*entry.itemPrefab, start.position(), start.rotation(), parent);
    if (!HasRoomFor(clone) || ReachesIntoAJunction(clone)) {
      const auto at = std::find(_spawnPoints.begin(), _spawnPoints.end(), path->pathPoints[0]);
      const auto free = MoveToFreeSpawnPoint(clone, static_cast<std::size_t>(at - _spawnPoints.begin()));
      if (!free) platform::Log::Warning("the roads are full: " + clone.name() + " starts on top of another vehicle");
      if (NavigationPath* through = free ? FirstPathThrough(free) : nullptr) path = through;
    }
    AssignPropertyToItems(entry, *path, clone);
    ++wantedCount;
    if (!Contains(_vehicleName, clone.name())) _vehicleName.push_back(clone.name());
  }
}

void GameManager::SpawnFillers(std::int32_t wantedCount) {
  const std::int32_t passes = SpawnPasses(wantedCount);
  if (wantedCount < passes && vehicleList_prefab.empty()) {
    platform::Log::Warning("GameManager has no vehicle templates: no filler traffic is spawned");
    return;
  }
  const std::vector<platform::Ref<platform::GameObject>> candidates = FillerTemplates();
  std::size_t pathsPoints = 0;
  for (std::int32_t i = wantedCount; i < passes; ++i) {
    const platform::Ref<platform::GameObject> prefab = GetRandomVehiclesFromVehicleListExcludingLevelOne(candidates);
    if (!prefab || IsLevelModel(*prefab)) continue;  // the pass counts, nothing is placed
    if (pathsPoints >= _spawnPoints.size()) pathsPoints = 0;
    if (PlaceFiller(*prefab, pathsPoints)) ++pathsPoints;
  }
}

bool GameManager::IsLevelModel(const platform::GameObject& prefab) const {
  // Every model the level asks for, found or not: a filler of a completed model
  // would look wanted and count as a wrong tap. Clones carry the template's name.
  return Contains(_vehicleName, prefab.name() + "(Clone)") ||
         std::any_of(_currentLvl.items.begin(), _currentLvl.items.end(), [&](const Items_data& entry) {
           return entry.itemPrefab && (entry.itemPrefab.get() == &prefab || entry.itemPrefab->name() == prefab.name());
         });
}

bool GameManager::PlaceFiller(const platform::GameObject& prefab, std::size_t pathsPoints) {
  platform::Ref<platform::GameObject> spawnPoint = _spawnPoints[pathsPoints];
  platform::GameObject& clone = platform::Instantiate(prefab);
  bool parking = false;
  if (!parkings.empty() && Pick(2) == 0) {
    const std::size_t spot = Pick(parkings.size());
    const platform::Ref<platform::GameObject> bay = parkings[spot];
    if (bay) MoveTo(clone, bay->transform());
    // A long vehicle would reach over the median or into the aisle: it drives
    // instead, and the bay stays free for another.
    if (!bay || FitsParkingBay(clone, bay->transform())) {
      parking = bay && HasRoomFor(clone);
      parkings.erase(parkings.begin() + static_cast<std::ptrdiff_t>(spot));
    }
  }
  if (!parking) {
    spawnPoint = MoveToFreeSpawnPoint(clone, pathsPoints);
    if (!spawnPoint) {
      platform::Destroy(clone);  // the roads are full: the pass counts, nothing is placed
      return false;
    }
  }
  if (_itemParent) clone.transform().SetParent(&_itemParent->transform(), true);

  // A driving filler goes on along the lane it stands on; a parked one gets a
  // path that connects to the lane of the spawn point under the cursor.
  NavigationPath* through = FirstPathThrough(spawnPoint);
  platform::Ref<NavigationPath> next;
  if (through && !through->connectingPaths.empty())
    next = through->connectingPaths[Pick(through->connectingPaths.size())];
  AssignPropertyToItems(parking || !through ? next : platform::Ref<NavigationPath>(through), clone, parking);
  return true;
}

NavigationPath* GameManager::FirstPathThrough(const platform::Ref<platform::GameObject>& point) const {
  for (const auto& path : path_list)
    if (std::find(path->pathPoints.begin(), path->pathPoints.end(), point) != path->pathPoints.end()) return path.get();
  return nullptr;
}

void GameManager::AssignPropertyToItems(Items_data& _i, NavigationPath& m_navigationPath,
                                        platform::GameObject& itemPrefab) {
  Item& item = PrepareVehicle(&m_navigationPath, itemPrefab, true);
  item._type = _i.itemType;
  _i.item_list.emplace_back(item);
  vehicle_List.emplace_back(item);
}

void GameManager::AssignPropertyToItems(const platform::Ref<NavigationPath>& m_navigationPath,
                                        platform::GameObject& itemPrefab, bool isParking) {
  Item& item = PrepareVehicle(m_navigationPath, itemPrefab, !isParking);
  item._type = Generic::EnumClass::ItemType::none;
  vehicle_List.emplace_back(item);
}

Item& GameManager::PrepareVehicle(const platform::Ref<NavigationPath>& path, platform::GameObject& clone, bool isMove) {
  if (Vehicle* vehicle = clone.GetComponent<Vehicle>()) {
    vehicle->defaultPath = path;
    vehicle->Init_StartMovement(isMove);
  } else {
    platform::Log::Warning("vehicle template '" + clone.name() + "' has no Vehicle component: it stands still");
  }
  Item* item = clone.GetComponent<Item>();
  return item ? *item : clone.AddComponent<Item>();
}

std::int32_t GameManager::SpawnPasses(std::int32_t wantedCount) const {
  if (_currentLvl.fillerCount == Levels::FillToTotalVehicleCount) return totalVehicleCount;
  return wantedCount + std::max(_currentLvl.fillerCount, 0);
}

std::vector<platform::Ref<platform::GameObject>> GameManager::FillerTemplates() const {
  if (_currentLvl.lookalikeFillers) return vehicleList_prefab;
  std::vector<std::string> wantedGroups;
  for (const Items_data& entry : _currentLvl.items)
    if (const std::string group = LookalikeGroupOf(entry.itemPrefab); !group.empty()) wantedGroups.push_back(group);
  std::vector<platform::Ref<platform::GameObject>> distinct;
  for (const auto& prefab : vehicleList_prefab)
    if (!Contains(wantedGroups, LookalikeGroupOf(prefab))) distinct.push_back(prefab);
  if (!distinct.empty()) return distinct;
  platform::Log::Warning("every vehicle template looks like a wanted model: lookalikes fill the streets");
  return vehicleList_prefab;
}

std::string GameManager::LookalikeGroupOf(const platform::Ref<platform::GameObject>& prefab) {
  const Vehicle* vehicle = prefab ? prefab->GetComponent<Vehicle>() : nullptr;
  return vehicle ? vehicle->lookalikeGroup : std::string();
}

platform::Ref<platform::GameObject> GameManager::GetRandomVehiclesFromVehicleListExcludingLevelOne(
    const std::vector<platform::Ref<platform::GameObject>>& candidates) const {
  return candidates[Pick(candidates.size())];
}

void GameManager::DisablePreviousLevelObjects() {
  if (!_levelData || !_levelData->levelsList) return;
  auto& levels = _levelData->levelsList->levels;
  for (std::int32_t a = CurrentLevelIndex() - 1; a >= 0; --a) {
    if (a >= static_cast<std::int32_t>(levels.size())) continue;
    for (Items_data& d : levels[static_cast<std::size_t>(a)].items) {
      d.item_list.clear();
      for (const auto& item : vehicle_List)
        if (item && item->_type == d.itemType) d.item_list.push_back(item);
      for (const auto& item : d.item_list) item->gameObject().SetActive(false);
    }
  }
}

// ---- Taps and completion ----

void GameManager::ItemDetected(Item& _item) {
  const auto& elements = _uiManger ? _uiManger->element_List : std::vector<platform::Ref<Element>>{};
  const bool wanted = std::any_of(elements.begin(), elements.end(),
                                  [&](const auto& element) { return element && element->_itemType == _item._type; });
  auto entry = std::find_if(_currentLvl.items.begin(), _currentLvl.items.end(),
                            [&](const Items_data& d) { return d.itemType == _item._type; });
  if (wanted && entry != _currentLvl.items.end()) {
    CountFound(*entry, _item);
    GameFeedback::Pulse(platform::HapticsService::LightImpact);
  } else {
    ShakeForWrongTap(_item);
    ++wrongTaps_;
    GameFeedback::WrongTap();
    GameFeedback::Pulse(platform::HapticsService::Failure);
  }
}

void GameManager::ShakeForWrongTap(const Item& tapped) {
  // A nudge of a few pixels in the screen's plane, never a turn: the car the
  // player follows stays where it was, and the camera's pose comes back exactly.
  const platform::Camera* camera = platform::Camera::main();
  if (!camera || AccessibilityPrefs::IsOn(AccessibilityPrefs::reduceMotion)) return;
  const platform::Vector3 at = tapped.transform().position();
  const platform::Vector3 right = camera->transform().rotation() * platform::Vector3(1, 0, 0);
  const float pixelsPerUnit = glm::distance(platform::Vector2(camera->WorldToScreenPoint(at)),
                                            platform::Vector2(camera->WorldToScreenPoint(at + right)));
  if (!(pixelsPerUnit > 0)) return;
  const float reach = WrongTapShakePixels / pixelsPerUnit;
  platform::CameraShake::ShakeOnce(1, WrongTapShakeRoughness, WrongTapShakeFadeIn, WrongTapShakeFadeOut,
                                   platform::Vector3(reach, reach, 0), platform::Vector3(0));
}

void GameManager::CountFound(Items_data& entry, Item& found) {
  const std::int32_t count = entry.ItemCurrentCount() + 1;  // not capped at the total
  entry.SetItemCurrentCount(count);
  _uiManger->SetElementCurrentCount(found._type, count);
  GameFeedback::Find();

  // The loader spawned every wanted vehicle into its entry; a vehicle placed by
  // hand in the scene is not listed there and stands for itself.
  auto listed = std::find(entry.item_list.begin(), entry.item_list.end(), &found);
  Item& vehicle = listed != entry.item_list.end() ? **listed : found;
  ShowParticleBurst(vehicle.transform().position());
  vehicle.gameObject().SetActive(false);
  CheckForLevelComplete();
  // The level's fanfare, when this find completed it, stands for the model's chime.
  if (count == entry.itemTotalCount && platform::Time::timeScale() != 0) GameFeedback::ModelComplete();
  const Vehicle* model = vehicle.GetComponent<Vehicle>();
  _uiManger->ShowFloatingCar(model ? model->vehicleImage : platform::Ref<platform::Sprite>{}, vehicle._type);
}

void GameManager::ShowParticleBurst(const platform::Vector3& at) {
  if (!particleEffect) return;
  platform::GameObject& burst = platform::Instantiate(*particleEffect);
  burst.transform().SetPosition(at);
  platform::Destroy(burst, 1.0f);
}

void GameManager::RunLater(float seconds, bool ignoreTimeScale, std::function<void()> action) {
  // Tools and tests that run a scene without the tween service get no delayed calls.
  if (!platform::ServiceLocator<platform::TweenService>::TryGet()) return;
  platform::Tween::DelayedCall(gameObject(), seconds, std::move(action), ignoreTimeScale);
}

void GameManager::CheckForLevelComplete() {
  GameFeedback::Pulse(platform::HapticsService::HeavyImpact);
  // Summed wide: two counts near the int limit (a hand-edited store) must not wrap negative.
  std::int64_t found = 0;
  std::int64_t wanted = 0;
  for (const Items_data& entry : _currentLvl.items) {
    found += entry.ItemCurrentCount();
    wanted += entry.itemTotalCount;
  }
  const auto narrow = [](std::int64_t sum) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
  };
  currentCount = narrow(found);
  totalCount = narrow(wanted);
  if (currentCount >= totalCount) {
    const float seconds = LevelSeconds();
    const LevelResult result{StarRating::Earned(seconds, wrongTaps_, findsNeeded_),
                             static_cast<std::int32_t>(seconds * 1000), wrongTaps_};
    const LevelResults::Recorded recorded = FinishLevel(result);
    platform::Time::SetTimeScale(0);
    GameFeedback::LevelComplete();
    if (_uiManger) {
      _uiManger->ShowLevelResult(result.stars, seconds, wrongTaps_);
      _uiManger->ShowBestResult(recorded.earlierBest, recorded.newBest);
      _uiManger->LevelCompletePanelActive();
      // A level complete at load: the HUD's own start step may run after this one
      // and hide the panel, leaving time frozen with no way on. Show it again once
      // this frame's start steps are over.
      RunLater(0, true, [this] {
        if (_uiManger) _uiManger->LevelCompletePanelActive();
      });
    }
  }
  // At once, so that the total changes in the frame of the find, with the card's count.
  if (_uiManger) _uiManger->UpdateProgressUI(currentCount, totalCount);
}

float GameManager::LevelSeconds() const { return platform::Time::time() - levelStartTime_; }

// The next level opens with its models still to find, however often they were found
// before. Index and counts land in one transaction: a kill or a refused write never
// leaves the new index stored with the old counts, or the counts reset under the old index.
void GameManager::MoveOnToNextLevel(platform::PreferenceBatch& batch) {
  std::int32_t next = CurrentLevelIndex() + 1;
  if (next >= static_cast<std::int32_t>(_levelList.levels.size())) next = 0;
  batch.SetInt(currentLevel, next);
  for (const Items_data& entry : _levelList.levels[static_cast<std::size_t>(next)].items)
    entry.ResetCountIn(batch, PlayChoice::CountScope(PlayChoice::CurrentPlace));
}

// A level found complete as it loads (a kill after its last find) was finished
// in an earlier run: its time here says nothing, so no result is stored for it.
LevelResults::Recorded GameManager::FinishLevel(const LevelResult& result) {
  const bool played = findsNeeded_ > 0;
  const std::int32_t today = DailyTown::Today();
  const std::string key = playChoice_ == PlayChoice::Today ? LevelResults::DayKey(today)
                          : LevelResults::CatalogueKey(playChoice_ >= 0 ? playChoice_ : CurrentLevelIndex());
  platform::PreferenceBatch batch;
  LevelResults::Recorded recorded{};
  if (played) {
    recorded = LevelResults::Record(key, result, batch);
  } else {
    recorded.earlierBest = LevelResults::Best(key);
  }
  if (playChoice_ == PlayChoice::CurrentPlace) {
    MoveOnToNextLevel(batch);
  } else {
    if (playChoice_ == PlayChoice::Today && played) DailyTown::RecordPlayed(today, batch);
    batch.SetInt(PlayChoice::key, PlayChoice::CurrentPlace);
  }
  platform::PlayerPrefs::WriteBatch(batch);
  return recorded;
}

// ---- Authoring: "Create Level" ----

void GameManager::CreateLevel() {
  if (!_levelData->levelsList) _levelData->levelsList.emplace();
  _levelData->levelsList->levels.clear();
  _levelList.levels.clear();
  CustomUtlity::Shuffle(vehicleList_prefab);
  std::size_t modelCursor = 0;
  for (std::int32_t i = 0; i < levelCount; ++i) {
    const Levels level = AuthoredLevel(i, modelCursor);
    _levelData->levelsList->levels.push_back(level);
    _levelList.levels.push_back(level);
  }
}

// Models are dealt in turn from positions 1 onwards, round and round, so a model comes
// back only after every other has been asked for; position 0 stays traffic only.
Levels GameManager::AuthoredLevel(std::int32_t levelIndex, std::size_t& modelCursor) const {
  const LevelDifficulty difficulty = LevelDifficulty::Of(levelIndex, perLevelItemCount);
  const std::size_t models = vehicleList_prefab.size() - 1;
  Levels level;
  level.fillerCount = difficulty.fillerCount;
  level.lookalikeFillers = difficulty.lookalikeFillers;
  for (std::int32_t j = 0; j < difficulty.entryCount; ++j) {
    const std::size_t t = 1 + modelCursor++ % models;
    const platform::Ref<platform::GameObject>& prefab = vehicleList_prefab[t];
    Items_data entry;
    entry.itemType = static_cast<Generic::EnumClass::ItemType>(t);
    entry.itemPrefab = prefab;
    entry.itemTotalCount = difficulty.countPerEntry;
    entry.itemImage = prefab->GetComponent<Vehicle>()->vehicleImage;
    level.items.push_back(std::move(entry));
  }
  return level;
}
