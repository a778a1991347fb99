#include "level/GameManager.h"

#include "generic/CustomUtlity.h"
#include "level/StoredCount.h"
#include "level/Vehicle.h"
#include "platform/PreferenceStore.h"

TOWNSPOT_REGISTER_TYPE(GameManager);

std::int32_t GameManager::CurrentLevelIndex() { return StoredCount::ReadCreatingZero(currentLevel); }

void GameManager::SetCurrentLevelIndex(std::int32_t index) { platform::PlayerPrefs::SetInt(currentLevel, index); }

void GameManager::Awake() { GenericSingletonClass<GameManager>::Awake(); }

// ---- Authoring: "Create Level" ----

void GameManager::CreateLevel() {
  if (!_levelData->levelsList) _levelData->levelsList.emplace();
  _levelData->levelsList->levels.clear();
  _levelList.levels.clear();
  CustomUtlity::Shuffle(vehicleList_prefab);
  for (std::int32_t i = 0; i < levelCount; ++i) {
    const Levels level = AuthoredLevel(i);
    _levelData->levelsList->levels.push_back(level);
    _levelList.levels.push_back(level);
  }
}

Levels GameManager::AuthoredLevel(std::int32_t levelIndex) const {
  Levels level;
  for (std::int32_t j = 0; j < 3; ++j) {
    const std::int32_t t = 3 * levelIndex + j + 1;
    const platform::Ref<platform::GameObject>& prefab = vehicleList_prefab[static_cast<std::size_t>(t)];
    Items_data entry;
    entry.itemType = static_cast<Generic::EnumClass::ItemType>(t);
    entry.itemPrefab = prefab;
    entry.itemTotalCount = perLevelItemCount;
    entry.itemImage = prefab->GetComponent<Vehicle>()->vehicleImage;
    level.items.push_back(std::move(entry));
  }
  return level;
}
