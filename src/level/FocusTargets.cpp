/*
 * Finds targets by casting a ray through the UI at a screen point and looking at the topmost
 * graphic: one that carries a TouchScript is the town's surface, and another is a widget in the
 * way. The panel checks probe the screen's middle, ReachableButtons probes each candidate's
 * centre, and Locate probes the centroid of a vehicle's footprint. Nothing is kept between calls,
 * so a result holds only until the scene or the camera changes.
 */
#include "level/FocusTargets.h"

#include <algorithm>
#include <cmath>

#include "input/TouchScript.h"
#include "level/VehiclePicker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

// Buttons whose middles lie within this many pixels of height share a row.
constexpr float kRowPixels = 24;

platform::Vector2 ScreenMiddle() { return platform::Camera::ScreenSize() * 0.5f; }

bool OnScreen(platform::Vector2 point) {
  const platform::Vector2 size = platform::Camera::ScreenSize();
  // The far edges are outside: on a screen 1080 wide, x = 1080 is off it.
  return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
}

}  // namespace

bool FocusTargets::ReachesTown(platform::Vector2 screenPoint) {
  platform::Graphic* hit = platform::EventSystem::RaycastTopmost(screenPoint);
  // Hitting nothing counts as not reaching the town, so PanelOpen is then true.
  return hit && hit->GetComponent<TouchScript>();
}

bool FocusTargets::Reaches(platform::Vector2 screenPoint, const platform::GameObject& target) {
  platform::Graphic* hit = platform::EventSystem::RaycastTopmost(screenPoint);
  // Climbs from the graphic hit, so a label or icon inside a button counts as the button.
  for (const platform::Transform* at = hit ? &hit->transform() : nullptr; at; at = at->parent())
    if (&at->gameObject() == &target) return true;
  return false;
}

bool FocusTargets::PanelOpen() { return !ReachesTown(ScreenMiddle()); }

platform::GameObject* FocusTargets::OpenPanel() {
  platform::Graphic* hit = platform::EventSystem::RaycastTopmost(ScreenMiddle());
  // Also null when the ray hits nothing, though PanelOpen is true then; callers must allow for
  // that pair.
  if (!hit || hit->GetComponent<TouchScript>()) return nullptr;
  // Climbs until the parent holds a Canvas or there is no parent, which ends at the panel's top
  // object.
  const platform::Transform* at = &hit->transform();
  while (at->parent() && !at->parent()->gameObject().GetComponent<platform::Canvas>()) at = at->parent();
  return &at->gameObject();
}

bool FocusTargets::Within(const platform::Button& button, const platform::GameObject& root) {
  for (const platform::Transform* at = &button.transform(); at; at = at->parent())
    if (&at->gameObject() == &root) return true;
  return false;
}

platform::Rect FocusTargets::ButtonRect(const platform::Button& button) {
  const auto* rect = button.GetComponent<platform::RectTransform>();
  // Without a RectTransform the rectangle is empty, and ReachableButtons skips the button for its
  // zero size.
  return rect ? rect->ScreenRect() : platform::Rect{};
}

std::vector<platform::Button*> FocusTargets::ReachableButtons() {
  std::vector<platform::Button*> reachable;
  for (platform::Button* button : platform::FindObjectsOfType<platform::Button>()) {
    if (!button->isActiveAndEnabled() || !button->interactable) continue;
    const platform::Rect rect = ButtonRect(*button);
    if (rect.width <= 0 || rect.height <= 0 || !OnScreen(rect.center())) continue;
    if (Reaches(rect.center(), button->gameObject())) reachable.push_back(button);
  }
  // Screen y grows upwards, so the minus puts the top first: y = 700 gives -29 and y = 400 gives
  // -16. Rows are fixed bands, 24 up to 48 being one; comparing by distance instead would not give
  // the consistent order a sort needs.
  auto row = [](const platform::Button* b) { return -std::floor(ButtonRect(*b).center().y / kRowPixels); };
  std::stable_sort(reachable.begin(), reachable.end(), [&](const platform::Button* a, const platform::Button* b) {
    if (row(a) != row(b)) return row(a) < row(b);
    return ButtonRect(*a).center().x < ButtonRect(*b).center().x;
  });
  return reachable;
}

// Writes to found only on success, so a caller must not read it after false.
bool FocusTargets::Locate(const platform::Camera& camera, const Item& item, VehicleOnScreen& found) {
  const auto* box = item.GetComponent<platform::BoxCollider>();
  if (!item.isActiveAndEnabled() || !box || !box->isActiveAndEnabled()) return false;
  const platform::ConvexPolygon footprint = VehiclePicker::Footprint(camera, *box);
  if (footprint.corners().empty()) return false;
  const platform::Vector2 middle = footprint.Centroid();
  if (!OnScreen(middle) || !ReachesTown(middle)) return false;
  // Grows a box from the first corner over the others; the check for empty corners above makes
  // front() valid.
  platform::Vector2 low = footprint.corners().front(), high = low;
  for (const platform::Vector2& corner : footprint.corners()) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  // The const is cast away because VehicleOnScreen hands out an Item its users may change.
  found = {const_cast<Item*>(&item), middle, {low.x, low.y, high.x - low.x, high.y - low.y}};
  return true;
}

std::vector<VehicleOnScreen> FocusTargets::VehiclesInView(const platform::Camera& camera) {
  std::vector<VehicleOnScreen> inView;
  for (Item* item : platform::FindObjectsOfType<Item>()) {
    VehicleOnScreen found;
    if (Locate(camera, *item, found)) inView.push_back(found);
  }
  return inView;
}
