#pragma once
// The level controller, one per scene: holds the catalogue that is played, the
// road paths and the traffic of the running level, and the stored level index.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "generic/GenericSingletonClass.h"
#include "hud/UIManager.h"
#include "catalogue/Item.h"
#include "catalogue/LevelData.h"
#include "catalogue/LevelListClass.h"
#include "catalogue/Levels.h"
#include "level/LevelResults.h"
#include "level/NavigationPath.h"
#include "platform/navigation/NavigationService.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/store/PreferenceBatch.h"

class GameManager : public Generic::GenericSingletonClass<GameManager> {
 public:
  static constexpr const char* currentLevel = "currentLevel";

  // Script Instance
  platform::Ref<UIManager> _uiManger;
  // Game Data
  platform::Ref<LevelData> _levelData;
  LevelListClass _levelList;
  // GamePlay Variables
  std::vector<platform::Ref<Item>> vehicle_List;
  std::vector<platform::Ref<NavigationPath>> path_list;
  platform::Ref<platform::GameObject> _itemParent;
  std::int32_t totalVehicleCount = 0;
  platform::Ref<platform::GameObject> particleEffect;
  Levels _currentLvl;
  std::vector<std::string> _vehicleName;
  std::vector<platform::Ref<platform::GameObject>> _spawnPoints;
  std::vector<platform::JunctionBox> junctionBoxes_;
  std::vector<platform::Ref<platform::GameObject>> parkings;
  std::int32_t currentCount = 0;
  std::int32_t totalCount = 0;
  std::int32_t levelCount = 0;
  std::int32_t perLevelItemCount = 0;
  std::vector<platform::Ref<platform::GameObject>> vehicleList_prefab;

  // The stored index of the level to play; a first run creates it as 0.
  static std::int32_t CurrentLevelIndex();
  // Stored at once, unchecked.
  static void SetCurrentLevelIndex(std::int32_t index);

  void Awake() override;
  // Fresh time, the scene's road paths, then the stored level.
  void Start() override;

  // Loads the stored level: HUD elements, the wanted vehicles still to find, filler
  // traffic up to totalVehicleCount, then the completion check. Once per scene.
  void NewLevelLoadLogic();

  // The wrong-tap shake: its bound on screen (pixels, at the tapped vehicle),
  // noise frequency (per second) and envelope (seconds).
  static constexpr float WrongTapShakePixels = 12;
  static constexpr float WrongTapShakeRoughness = 22;
  static constexpr float WrongTapShakeFadeIn = 0.04f;
  static constexpr float WrongTapShakeFadeOut = 0.26f;

  // A tap on the vehicle that carries `_item`: counts it with a light pulse when
  // its model is one of the level's tasks, else a small shake and a failure buzz.
  void ItemDetected(Item& _item);

  // Kept for the level flow; the game has no failed state.
  void LevelFailed() {}
  void LevelComplete() {}
  void WrongItemDetected() {}

  // Authoring command "Create Level": rebuilds both catalogues (`_levelData` and
  // `_levelList`) from a fresh shuffle of `vehicleList_prefab`, levelCount levels that
  // get harder as LevelDifficulty says, perLevelItemCount of each model in the first.
  // The template left at position t gets model t; position 0 joins no level. Needs
  // LevelDifficulty::MostEntries + 1 templates (fewer for short catalogues), each with
  // a Vehicle; the caller checks.
  void CreateLevel();

  static void DescribeFields(platform::FieldList<GameManager>& fields);

  // Whether the vehicle's body, where it stands, overlaps no other active vehicle
  // of the level: spawning places vehicles only where they fit.
  bool HasRoomFor(const platform::GameObject& clone) const;
  // Whether the vehicle's body, where it stands, reaches into a junction's box.
  bool ReachesIntoAJunction(const platform::GameObject& clone) const;
  // The size of a parking bay as the town's lots are painted, metres.
  static constexpr float ParkingBayDepth = 6.0f, ParkingBayWidth = 3.4f;
  // Whether the clone's body, where it stands, lies inside the bay at `bay`.
  static bool FitsParkingBay(const platform::GameObject& clone, const platform::Transform& bay);

 private:
  // ---- Loading ----
  // The level to play: the stored one, or the first when the stored index is out of range.
  const Levels* LevelToPlay();
  void CollectSpawnPoints();
  void SpawnWantedVehicles(Items_data& entry, std::int32_t& wantedCount);
  void SpawnFillers(std::int32_t wantedCount);
  // Places one filler at the cursor (or in a free parking spot).
  bool PlaceFiller(const platform::GameObject& prefab, std::size_t pathsPoints);
  platform::Ref<platform::GameObject> MoveToFreeSpawnPoint(platform::GameObject& clone, std::size_t first);
  // A template of any model of the current level, found or not.
  bool IsLevelModel(const platform::GameObject& prefab) const;
  NavigationPath* FirstPathThrough(const platform::Ref<platform::GameObject>& point) const;
  // Roads usable for spawning: at least one path, each with at least one point.
  bool RoadsAreUsable() const;
  void AssignPropertyToItems(Items_data& _i, NavigationPath& m_navigationPath, platform::GameObject& itemPrefab);
  void AssignPropertyToItems(const platform::Ref<NavigationPath>& m_navigationPath, platform::GameObject& itemPrefab,
                             bool isParking);
  // Starts (or parks) the clone's Vehicle on `path` and returns its Item, added when missing.
  Item& PrepareVehicle(const platform::Ref<NavigationPath>& path, platform::GameObject& clone, bool isMove);
  // The bound of the spawn passes: the level's own filler count after its wanted
  // vehicles, or totalVehicleCount for a level without one.
  std::int32_t SpawnPasses(std::int32_t wantedCount) const;
  // Templates fillers are drawn from: all of them, less the wanted models' lookalikes
  // in a level that keeps those out.
  std::vector<platform::Ref<platform::GameObject>> FillerTemplates() const;
  static std::string LookalikeGroupOf(const platform::Ref<platform::GameObject>& prefab);
  platform::Ref<platform::GameObject> GetRandomVehiclesFromVehicleListExcludingLevelOne(
      const std::vector<platform::Ref<platform::GameObject>>& candidates) const;
  // Unused by the game: hides the vehicles of the levels before the stored one.
  void DisablePreviousLevelObjects();

  // ---- Taps and completion ----
  void CountFound(Items_data& entry, Item& found);
  void ShakeForWrongTap(const Item& tapped);
  void ShowParticleBurst(const platform::Vector3& at);
  void CheckForLevelComplete();
  // Stores the next level's index (0 after the last) with its models' counts at zero.
  void MoveOnToNextLevel(platform::PreferenceBatch& batch);
  // Stores the level's result, and what comes next: the next level of the
  // catalogue, or, after a replay or the daily town, the player's place again.
  LevelResults::Recorded FinishLevel(const LevelResult& result);
  // "Level 7", or "Today" for the daily town.
  std::int32_t playChoice_ = -1;  // PlayChoice::Stored() at load
  Levels todayLevel_;
  // A delayed call bound to this controller's object: it dies with the scene.
  void RunLater(float seconds, bool ignoreTimeScale, std::function<void()> action);
  void CheckForLevelFailed() {}
  // What the stars of the level are earned from: its game time, its wrong taps
  // and the finds it asked for when it opened.
  void StartLevelClock();
  float LevelSeconds() const;
  float levelStartTime_ = 0;
  std::int32_t wrongTaps_ = 0;
  std::int32_t findsNeeded_ = 0;

  // Level `levelIndex` of CreateLevel, as hard as LevelDifficulty says, its models
  // taken from `modelCursor` on.
  Levels AuthoredLevel(std::int32_t levelIndex, std::size_t& modelCursor) const;
};
