/*
 * Collects what the running scene and the preference store hold into one JSON object. Take finds
 * the scene's components and passes them to small helpers that turn them into JSON; a component
 * that the scene lacks leaves its keys out instead of writing empty values. Nothing is kept
 * between calls. The overlap search can also be called by itself, and a helper wraps its name
 * pairs for the snapshot.
 */
#include "app/game/StateSnapshot.h"

#include <algorithm>
#include <set>

#include "catalogue/EnumClass.h"
#include "level/GameManager.h"
#include "level/VehicleSight.h"
#include "level/HintGuide.h"
#include "level/IdleNudge.h"
#include "platform/scene/Camera.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/core/Time.h"
#include "platform/traffic/Footprint.h"

namespace app {
namespace {

platform::Json Vector(const platform::Vector3& v) { return platform::Json::array({v.x, v.y, v.z}); }

// Looks up the stored count of each model that some level asks for. The set merges a model wanted
// by several levels into one lookup.
platform::Json StoredCounts(const GameManager& game) {
  std::set<int> models;
  for (const Levels& level : game._levelList.levels)
    for (const Items_data& entry : level.items) models.insert(static_cast<int>(entry.itemType));
  platform::Json counts = platform::Json::object();
  for (int model : models) {
    const std::string key = Generic::ItemTypeName(static_cast<Generic::EnumClass::ItemType>(model)) +
                            Items_data::PlayerPrefs_ItemCount;
    // A model with no stored count is left out, so a missing key differs from a stored 0.
    if (platform::PlayerPrefs::HasKey(key)) counts[key] = platform::PlayerPrefs::GetInt(key);
  }
  return counts;
}

platform::Json HudTexts(platform::Scene& scene) {
  platform::Json texts = platform::Json::array();
  // Disabled texts and those on inactive objects are passed over.
  for (platform::Text* text : scene.FindObjectsOfType<platform::Text>())
    if (text->isActiveAndEnabled()) texts.push_back({{"object", text->gameObject().name()}, {"text", text->text}});
  return texts;
}

// Inactive vehicles are listed too, told apart by their active flag; the overlap search skips
// them.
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

platform::Json Overlaps(const GameManager& game) {
  platform::Json pairs = platform::Json::array();
  for (const auto& [first, second] : StateSnapshot::OverlappingVehicles(game)) pairs.push_back({first, second});
  return pairs;
}

platform::Json Hint(const HintGuide& hint) {
  platform::Json state = {{"step", static_cast<int>(hint.step())},
                          {"charges", hint.charges()},
                          {"secondsToNextCharge", hint.secondsToNextCharge()},
                          {"clue", hint.clue()},
                          {"pulsing", hint.pulsing()},
                          {"following", hint.following()}};
  // These four keys exist only while the hint has a target, so a reader has to test for them
  // first.
  if (const Item* target = hint.target()) {
    state["vehicle"] = target->gameObject().name();
    state["vehiclePosition"] = Vector(target->transform().position());
    state["itemType"] = static_cast<int>(target->_type);
    state["inView"] = hint.TargetInView();
  }
  return state;
}

platform::Json Nudge(const IdleNudge& nudge) {
  const Element* card = nudge.wiggling();
  // wigglingItemType is 0 while no card wiggles.
  return {{"idleSeconds", nudge.idleTime()},
          {"nudged", nudge.nudged()},
          {"wigglingItemType", card ? static_cast<int>(card->_itemType) : 0}};
}

}  // namespace

// Sorts the active vehicles by x and compares each with its followers until the gap is too wide
// for a touch. Starting b after a yields each pair once and never pairs a vehicle with itself.
std::vector<std::pair<std::string, std::string>> StateSnapshot::OverlappingVehicles(const GameManager& game) {
  struct Body {
    platform::Footprint footprint;
    const platform::GameObject* object;
  };
  std::vector<Body> bodies;
  for (const platform::Ref<Item>& item : game.vehicle_List)
    if (item && item->gameObject().activeInHierarchy())
      bodies.push_back({platform::Footprint::Of(item->gameObject()), &item->gameObject()});
  // Sweep along x: only boxes whose circles share an x range can touch.
  std::sort(bodies.begin(), bodies.end(), [](const Body& a, const Body& b) { return a.footprint.x < b.footprint.x; });
  // One limit from the largest radius serves all pairs, since the inner loop stops at the first
  // gap that reaches it. Take radii 1, 1 and 3 at x 0, 2.5 and 3.5: a limit per pair would stop at
  // the second box (1 + 1 is less than 2.5) and miss the third, which is near enough to touch (1 +
  // 3 is more than 3.5). The shared limit of 6 tests both.
  float widest = 0;
  for (const Body& body : bodies) widest = std::max(widest, body.footprint.BoundingRadius());
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::size_t a = 0; a < bodies.size(); ++a)
    for (std::size_t b = a + 1; b < bodies.size() && bodies[b].footprint.x - bodies[a].footprint.x < 2 * widest; ++b)
      if (bodies[a].footprint.Overlaps(bodies[b].footprint))
        pairs.emplace_back(bodies[a].object->name(), bodies[b].object->name());
  return pairs;
}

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
    state["overlaps"] = Overlaps(*game);
  }
  if (const auto* hint = scene.FindObjectOfType<HintGuide>()) state["hint"] = Hint(*hint);
  if (const auto* nudge = scene.FindObjectOfType<IdleNudge>()) state["idleNudge"] = Nudge(*nudge);
  state["hudTexts"] = HudTexts(scene);
  if (platform::Camera* camera = platform::Camera::main()) {
    state["camera"] = {{"position", Vector(camera->transform().position())}, {"fieldOfView", camera->fieldOfView}};
    // The sight counts need both a camera and a game manager; if either is missing, the two keys
    // are absent.
    if (auto* game = scene.FindObjectOfType<GameManager>()) {
      const VehicleSight::Counts sight = VehicleSight::Count(scene, *game, *camera);
      state["vehiclesInView"] = sight.inView;
      state["hiddenVehicles"] = sight.hidden;
    }
  }
  return state;
}

}  // namespace app
