#pragma once
// The game's own scene from the shipped content, wired as the game wires it:
// headless input through the UI event system to the touch hub, tweens, recorded
// haptic pulses, and a navigation whose agents stay put so that a test can
// stand a vehicle where it wants. The first frame has run: the stored level
// (level 0 of a fresh store) is loaded and its HUD laid out on a 540 x 960 view.
#include <string>
#include <vector>

#include "RecordingNavigation.h"
#include "catalogue/Item.h"
#include "level/GameManager.h"
#include "platform/content/SceneFile.h"
#include "platform/core/ServiceLocator.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/scene/Camera.h"
#include "platform/ui/InputFrameSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/TweenFixture.h"

namespace level_test {

class ShippedTown : public testing_support::TweenFixture {
 protected:
  ShippedTown()
      : TweenFixture([this](int, platform::Scene& scene) {
          platform::SceneFile::LoadScene(shipped_.root() / "scenes/main.json", scene, shipped_);
        }) {
    platform::Camera::SetScreenSize({540, 960});
    inputTick_ = engine_.AddSystem(platform::FramePhase::Input, inputFrame_);
    engine_.LoadSceneNow(0);
    Step();
    haptics_.Clear();
  }

  GameManager& game() { return *scene().FindObjectOfType<GameManager>(); }
  platform::Camera& camera() { return *platform::Camera::main(); }

  // The first object of that name, active or not.
  platform::GameObject& Object(const std::string& name) {
    for (const auto& object : scene().objects())
      if (object->name() == name) return *object;
    throw std::invalid_argument("no object named " + name);
  }
  std::vector<Item*> WantedVehicles() {
    std::vector<Item*> wanted;
    for (const Items_data& entry : game()._currentLvl.items)
      for (const auto& item : entry.item_list) wanted.push_back(item.get());
    return wanted;
  }
  std::vector<Item*> Fillers() {
    std::vector<Item*> fillers;
    for (const auto& item : game().vehicle_List)
      if (item && item->_type == Generic::EnumClass::ItemType::none) fillers.push_back(item.get());
    return fillers;
  }
  static int Found(Generic::EnumClass::ItemType type) {
    return platform::PlayerPrefs::GetInt(Generic::ItemTypeName(type) + "ItemCount");
  }

  // The ground point (y = 0) under a screen point.
  platform::Vector3 GroundUnder(platform::Vector2 screen) {
    const platform::Ray ray = camera().ScreenPointToRay({screen.x, screen.y, 0});
    return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  }
  platform::Vector2 ScreenPointOf(const platform::Vector3& world) {
    return platform::Vector2(camera().WorldToScreenPoint(world));
  }
  // Stands `vehicle` on the ground under a screen point, facing +z, and every
  // other vehicle far out of town, so that nothing else is within reach.
  void StandAlone(Item& vehicle, platform::Vector2 screen) {
    for (const auto& item : game().vehicle_List)
      if (item) item->transform().SetPosition(platform::Vector3(5000, 0, 5000));
    vehicle.transform().SetPositionAndRotation(GroundUnder(screen), platform::Quaternion(1, 0, 0, 0));
  }
  platform::Vector2 CentreOf(const std::string& objectName) {
    return Object(objectName).GetComponent<platform::RectTransform>()->ScreenRect().center();
  }

  // Press and release without moving, a frame apart, through the real pointer path.
  void Tap(platform::Vector2 at) {
    input_.Queue(platform::InputEvent::PointerDown(at));
    Step();
    input_.Queue(platform::InputEvent::PointerUp(at));
    Step();
  }

  platform::AssetLibrary shipped_{TOWNSPOT_DEFAULT_ASSETS};
  platform::ScopedService<platform::AssetLibrary> shippedScope_{shipped_};
  platform::HeadlessInput input_;
  platform::ScopedService<platform::InputService> inputScope_{input_};
  platform::RecordingHaptics haptics_;
  platform::ScopedService<platform::HapticsService> hapticsScope_{haptics_};
  RecordingNavigation navigation_;
  platform::ScopedService<platform::NavigationService> navigationScope_{navigation_};
  platform::InputFrameSystem inputFrame_;
  platform::SystemRegistration inputTick_;
};

}  // namespace level_test
