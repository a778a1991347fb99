#include "app/game/StateSnapshot.h"

#include <set>

#include "catalogue/EnumClass.h"
#include "level/GameManager.h"
#include "platform/scene/Camera.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/core/Time.h"

namespace app {
namespace {

platform::Json Vector(const platform::Vector3& v) { return platform::Json::array({v.x, v.y, v.z}); }

platform::Json StoredCounts(const GameManager& game) {
  std::set<int> models;
  for (const Levels& level : game._levelList.levels)
    for (const Items_data& entry : level.items) models.insert(static_cast<int>(entry.itemType));
  platform::Json counts = platform::Json::object();
  for (int model : models) {
    const std::string key = Generic::ItemTypeName(static_cast<Generic::EnumClass::ItemType>(model)) +
                            Items_data::PlayerPrefs_ItemCount;
    if (platform::PlayerPrefs::HasKey(key)) counts[key] = platform::PlayerPrefs::GetInt(key);
  }
  return counts;
}

platform::Json HudTexts(platform::Scene& scene) {
  platform::Json texts = platform::Json::array();
  for (platform::Text* text : scene.FindObjectsOfType<platform::Text>())
    if (text->isActiveAndEnabled()) texts.push_back({{"object", text->gameObject().name()}, {"text", text->text}});
  return texts;
}

platform::Json Vehicles(const GameManager& game) {
  platform::Json vehicles = platform::Json::array();
  for (const platform::Ref<Item>& item : game.vehicle_List) {
    if (!item) continue;
    const platform::GameObject& object = item->gameObject();
    vehicles.push_back({{"name", object.name()},
                        {"itemType", static_cast<int>(item->_type)},
                        {"active", object.activeInHierarchy()},
                        {"position", Vector(object.transform().position())}});
  }
  return vehicles;
}

}  // namespace

platform::Json StateSnapshot::Take() {
  platform::Scene& scene = platform::SceneManager::GetActiveScene();
  platform::Json state = platform::Json::object();
  state["frame"] = platform::Time::frameCount();
  state["gameTime"] = platform::Time::time();
  state["timeScale"] = platform::Time::timeScale();
  state["currentLevel"] = platform::PlayerPrefs::GetInt(GameManager::currentLevel);
  if (auto* game = scene.FindObjectOfType<GameManager>()) {
    state["storedCounts"] = StoredCounts(*game);
    state["levelCount"] = game->_levelList.levels.size();
    state["vehicles"] = Vehicles(*game);
  }
  state["hudTexts"] = HudTexts(scene);
  if (platform::Camera* camera = platform::Camera::main())
    state["camera"] = {{"position", Vector(camera->transform().position())}, {"fieldOfView", camera->fieldOfView}};
  return state;
}

}  // namespace app
