/*
 * Captures the targets' authored placements once, then writes either those or the landscape ones
 * in each layout pass.
 */
#include "hud/OrientationSwitch.h"

#include "platform/scene/Camera.h"

namespace {
OrientedPlacement PlacementOf(const platform::RectTransform& rect) {
  OrientedPlacement placement;
  placement.anchorMin = rect.anchorMin;
  placement.anchorMax = rect.anchorMax;
  placement.pivot = rect.pivot;
  placement.anchoredPosition = rect.anchoredPosition;
  placement.sizeDelta = rect.sizeDelta;
  return placement;
}

void Apply(const OrientedPlacement& placement, platform::RectTransform& rect) {
  rect.anchorMin = placement.anchorMin;
  rect.anchorMax = placement.anchorMax;
  rect.pivot = placement.pivot;
  rect.anchoredPosition = placement.anchoredPosition;
  rect.sizeDelta = placement.sizeDelta;
}
}  // namespace

bool OrientationSwitch::IsLandscape() {
  const platform::Vector2 screen = platform::Camera::ScreenSize();
  // A square screen counts as portrait.
  return screen.x > screen.y;
}

void OrientationSwitch::ArrangeLayout() {
  // The capture must come before the first Apply, or landscape values would be remembered as
  // portrait. Equal sizes mean it is already done.
  if (portrait_.size() != landscape.size()) RememberPortrait();
  const std::vector<OrientedPlacement>& chosen = IsLandscape() ? landscape : portrait_;
  for (const OrientedPlacement& placement : chosen)
    if (placement.target) Apply(placement, *placement.target);
}

void OrientationSwitch::RememberPortrait() {
  portrait_.clear();
  for (const OrientedPlacement& placement : landscape) {
    // A missing target still gets an entry: a shorter list would trigger a new capture in every
    // pass, even after landscape was applied.
    OrientedPlacement authored = placement.target ? PlacementOf(*placement.target) : OrientedPlacement{};
    authored.target = placement.target;
    portrait_.push_back(authored);
  }
}
