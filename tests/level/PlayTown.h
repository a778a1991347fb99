#pragma once
// The small town of tests/fixtures/level/play_town.json, wired as the game wires
// it: headless input through the UI event system to the touch hub, tweens, a
// navigation service whose agents stay put, and recorded haptic pulses.
// Three paths (3 + 3 + 2 points), two parking spots, a HUD, an ItemDetector and a
// GameManager whose catalogue has two levels:
//   level 0: type0 from car_a (2 to find), type1 from car_b (1 to find)
//   level 1: type2 from car_c (1 to find)
// The camera looks straight down from 60 units above the origin.
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "RecordingNavigation.h"
#include "hud/UIManager.h"
#include "level/GameManager.h"
#include "catalogue/Item.h"
#include "level/Vehicle.h"
#include "platform/scene/Camera.h"
#include "platform/ui/InputFrameSystem.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/content/SceneFile.h"
#include "platform/core/ServiceLocator.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/store/PlayerPrefs.h"
#include "support/TweenFixture.h"

namespace level_test {

using platform::InputEvent;
using platform::Vector2;
using platform::Vector3;
using ItemType = Generic::EnumClass::ItemType;

class PlayTown : public testing_support::TweenFixture {
 protected:
  PlayTown()
      : TweenFixture([this](int, platform::Scene& scene) {
          std::ifstream file(assets_.root() / "level/play_town.json");
          platform::Json document = platform::Json::parse(file);
          platform::Json& objects = document["objects"];
          if (controllerFirst_) {  // the controller's start step then runs before the HUD's
            objects.insert(objects.begin(), objects.back());
            objects.erase(objects.end() - 1);
          }
          platform::SceneFile::Build(objects, scene, "play_town.json", assets_);
        }),
        inputScope_(input_),
        hapticsScope_(haptics_),
        navigationScope_(navigation_) {
    platform::Camera::SetScreenSize({540, 960});
    inputTick_ = engine_.AddSystem(platform::FramePhase::Input, inputFrame_);
  }
  // Builds the scene without running its first frame: a test may change the
  // controller's authored fields before its start step loads the level.
  GameManager& Build() {
    engine_.LoadSceneNow(0);
    return game();
  }
  // Builds the scene and runs the first frame, which loads the level.
  GameManager& Load() {
    Build();
    Step();
    return game();
  }
  // Loads the level and moves every vehicle apart so that each can be tapped alone.
  void LoadSpreadOut() {
    Load();
    float x = -10;
    for (const auto& item : game().vehicle_List) {
      item->transform().SetPosition(platform::Vector3(x, 0, -15));
      x += 3;
    }
  }

  bool controllerFirst_ = false;

  GameManager& game() { return *scene().FindObjectOfType<GameManager>(); }
  UIManager& hud() { return *scene().FindObjectOfType<UIManager>(); }
  // The first object of that name, active or not.
  platform::GameObject& Object(const std::string& name) {
    for (const auto& object : scene().objects())
      if (object->name() == name) return *object;
    throw std::invalid_argument("no object named " + name);
  }

  static void StoreFound(const std::string& typeName, int count) {
    platform::PlayerPrefs::SetInt(typeName + "ItemCount", count);
  }
  static int Found(const std::string& typeName) { return platform::PlayerPrefs::GetInt(typeName + "ItemCount"); }
  static int StoredLevel() { return platform::PlayerPrefs::GetInt("currentLevel"); }

  // Vehicles of the level of the given model, in spawn order.
  std::vector<Item*> VehiclesOf(ItemType type) {
    std::vector<Item*> found;
    for (const auto& item : game().vehicle_List)
      if (item && item->_type == type) found.push_back(item.get());
    return found;
  }

  Vector2 ScreenPointOf(const Vector3& world) {
    const Vector3 screen = platform::Camera::main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  // Press and release without moving, a frame apart.
  void Tap(const Vector3& world) {
    const Vector2 at = ScreenPointOf(world);
    Frame({InputEvent::PointerDown(at)});
    Frame({InputEvent::PointerUp(at)});
  }
  void TapVehicle(const Item& item) { Tap(item.transform().position() + Vector3(0, 1, 0)); }
  void Frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& event : events) input_.Queue(event);
    Step();
  }
  // Game-time seconds at 1/60 s a frame.
  void Wait(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  platform::HeadlessInput input_;
  platform::ScopedService<platform::InputService> inputScope_;
  platform::RecordingHaptics haptics_;
  platform::ScopedService<platform::HapticsService> hapticsScope_;
  RecordingNavigation navigation_;
  platform::ScopedService<platform::NavigationService> navigationScope_;
  platform::InputFrameSystem inputFrame_;
  platform::SystemRegistration inputTick_;
};

}  // namespace level_test
