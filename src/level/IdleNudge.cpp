#include "level/IdleNudge.h"

#include <cmath>

#include "audio/GameFeedback.h"
#include "level/ViewArea.h"
#include "platform/core/Time.h"

void IdleNudge::Update() {
  if (!game) return;
  const float dt = platform::Time::deltaTime();
  Wiggle(dt);
  // A find hides its vehicle, so fewer wanted vehicles left means a find.
  const std::int32_t left = VehiclesLeft();
  if (left != left_) {
    left_ = left;
    idle_ = 0;
    nudged_ = false;
  }
  idle_ += dt;
  if (nudged_ || idle_ < idleSeconds || left == 0) return;
  Element* card = CardWithVehicleInView();
  if (!card) return;  // tried again next frame, until a vehicle comes into view
  nudged_ = true;
  card_ = platform::Ref<Element>(card);
  restScale_ = card->transform().localScale();
  wiggleLeft_ = wiggleSeconds;
  GameFeedback::Nudge();
}

std::int32_t IdleNudge::VehiclesLeft() const {
  std::int32_t left = 0;
  for (const Items_data& entry : game->_currentLvl.items)
    for (const auto& item : entry.item_list)
      if (item && item->gameObject().activeInHierarchy()) ++left;
  return left;
}

Element* IdleNudge::CardWithVehicleInView() const {
  if (!game->_uiManger) return nullptr;
  const platform::Rect area = ViewArea::Free(hudCovers);
  for (const auto& card : game->_uiManger->element_List) {
    if (!card || !card->gameObject().activeInHierarchy()) continue;
    for (const Items_data& entry : game->_currentLvl.items) {
      if (entry.itemType != card->_itemType || entry.ItemCurrentCount() >= entry.itemTotalCount) continue;
      for (const auto& item : entry.item_list)
        if (item && item->gameObject().activeInHierarchy() && ViewArea::Shows(area, item->transform().position()))
          return card.get();
    }
  }
  return nullptr;
}

// Three swells that die away: a wiggle that reads on a small card without moving it.
void IdleNudge::Wiggle(float seconds) {
  if (wiggleLeft_ <= 0 || !card_) return;
  wiggleLeft_ -= seconds;
  if (wiggleLeft_ <= 0) {
    card_->transform().SetLocalScale(restScale_);
    return;
  }
  const float t = 1 - wiggleLeft_ / wiggleSeconds;
  const float swell = wiggleScale * std::sin(2 * 3.14159265f * 3 * t) * (1 - t);
  card_->transform().SetLocalScale(restScale_ * (1 + swell));
}
