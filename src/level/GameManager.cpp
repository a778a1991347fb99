#include "level/GameManager.h"

#include "level/StoredCount.h"
#include "platform/PreferenceStore.h"

TOWNSPOT_REGISTER_TYPE(GameManager);

std::int32_t GameManager::CurrentLevelIndex() { return StoredCount::ReadCreatingZero(currentLevel); }

void GameManager::SetCurrentLevelIndex(std::int32_t index) { platform::PlayerPrefs::SetInt(currentLevel, index); }

void GameManager::Awake() { GenericSingletonClass<GameManager>::Awake(); }
