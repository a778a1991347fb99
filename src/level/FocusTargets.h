#pragma once
// What keys and gamepads can aim at this frame, found the way a pointer would
// find it, so that new buttons and panels need no registration:
// - a button is reachable when it is active and interactable and a pointer at
//   its middle would reach it (nothing drawn over it takes the hit);
// - a panel is open when a pointer at the middle of the screen would land on a
//   widget rather than on the town's touch surface;
// - a vehicle is in view when the middle of its outline on screen is on the
//   screen and a pointer there would reach the town.
#include <vector>

#include "catalogue/Item.h"
#include "platform/core/math/Math.h"
#include "platform/core/math/Rect.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Button.h"

struct VehicleOnScreen {
  Item* item = nullptr;
  platform::Vector2 middle{0, 0};  // where a tap means this vehicle
  platform::Rect outline;          // bounds of its box on screen, pixels
};

class FocusTargets {
 public:
  static bool PanelOpen();
  // The open panel's root (the top object of its canvas under the screen's
  // middle), or nullptr when none is open.
  static platform::GameObject* OpenPanel();
  // Whether `button` belongs to the object `root` or its children.
  static bool Within(const platform::Button& button, const platform::GameObject& root);
  // Reading order: top row first, left to right within a row.
  static std::vector<platform::Button*> ReachableButtons();
  static std::vector<VehicleOnScreen> VehiclesInView(const platform::Camera& camera);
  // The vehicle's place on screen, if it is still in view.
  static bool Locate(const platform::Camera& camera, const Item& item, VehicleOnScreen& found);
  static platform::Rect ButtonRect(const platform::Button& button);

 private:
  static bool ReachesTown(platform::Vector2 screenPoint);
  static bool Reaches(platform::Vector2 screenPoint, const platform::GameObject& target);
};
