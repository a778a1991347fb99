/*
 * Sizes, places and scrolls the task cards. ArrangeLayout derives the common scale, the step
 * between cards and the visible window; OnDrag turns pointer travel into a new first index using
 * that step. A drag moves no card itself: the next layout pass shows the result.
 */
#include "hud/TaskList.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

std::vector<Element*> TaskList::Cards() const {
  std::vector<Element*> cards;
  for (platform::Transform* child : transform().children()) {
    platform::GameObject& object = child->gameObject();
    // A card being removed stays in the hierarchy until the end of the frame.
    if (object.destroyRequested()) continue;
    if (auto* element = object.GetComponent<Element>()) cards.push_back(element);
  }
  return cards;
}

bool TaskList::Vertical() const {
  const auto* own = GetComponent<platform::RectTransform>();
  // Needs a RectTransform; OnDrag gets here only after a layout has found one and set cardStep_.
  const platform::Rect area = own->ScreenRect();
  return area.height > area.width;
}

void TaskList::ArrangeLayout() {
  const auto* own = GetComponent<platform::RectTransform>();
  const std::vector<Element*> cards = Cards();
  shown_ = 0;
  if (!own || cards.empty()) return;

  const float units = own->scaleFactor();
  const platform::Rect area = own->ScreenRect();
  const bool vertical = area.height > area.width;
  // The first card's size stands for all of them.
  const platform::Vector2 authored = cards.front()->authoredSize() * units;
  const float along = vertical ? authored.y : authored.x;
  const float across = vertical ? authored.x : authored.y;
  const float room = vertical ? area.height : area.width;
  const float crossRoom = vertical ? area.width : area.height;
  const float gap = spacing * units;
  const auto count = static_cast<float>(cards.size());

  // With room 400, cards 100 long and gap 10, eight cards give 400 / 870, about 0.46, which
  // minScale 0.6 raises to 0.6.
  const float fitAll = room / (count * along + (count - 1) * gap);
  scale_ = std::clamp(std::min(fitAll, crossRoom / across), minScale, 1.0f);
  cardStep_ = (along + gap) * scale_;
  // One gap is added to the room because n cards need only n - 1 gaps. In that example the step is
  // 66 and 406 / 66 gives 6 cards. At least one is shown, however small the room.
  const auto fitting = static_cast<std::size_t>(std::max(1.0f, std::floor((room + gap * scale_) / cardStep_)));
  shown_ = std::min(cards.size(), fitting);
  // Pulls the window back when cards have gone or more now fit.
  first_ = std::min(first_, cards.size() - shown_);

  const float rowLength = static_cast<float>(shown_) * cardStep_ - gap * scale_;
  // A row is centred; a column starts at the top, under the counts.
  float cursor = vertical ? 0.0f : (room - rowLength) / 2;
  const platform::Vector2 size = authored * scale_;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    Element& card = *cards[i];
    const bool shown = i >= first_ && i < first_ + shown_;
    card.gameObject().SetActive(shown);
    if (!shown) continue;
    card.SetScale(scale_);
    // Rows run left to right, columns top to bottom.
    const platform::Vector2 corner = vertical ? platform::Vector2{area.x + (area.width - size.x) / 2,
                                                                  area.y + area.height - cursor - size.y}
                                              : platform::Vector2{area.x + cursor, area.y + (area.height - size.y) / 2};
    card.GetComponent<platform::RectTransform>()->PlaceAt(platform::Rect{corner.x, corner.y, size.x, size.y});
    cursor += cardStep_;
  }
}

unsigned TaskList::HandledPointerEvents() const {
  return static_cast<unsigned>(platform::PointerEvent::BeginDrag) | static_cast<unsigned>(platform::PointerEvent::Drag);
}

void TaskList::OnBeginDrag(platform::PointerEventData& /*eventData*/) { dragCarry_ = 0; }

void TaskList::OnDrag(platform::PointerEventData& eventData) {
  // Before the first layout the step is 0, and the loops below would never end.
  if (cardStep_ <= 0) return;
  // Dragging the cards towards the start brings later cards into view.
  dragCarry_ += Vertical() ? eventData.delta.y : -eventData.delta.x;
  // With a step of 66, a drag of 150 moves two cards and carries 18 over.
  while (dragCarry_ >= cardStep_) {
    dragCarry_ -= cardStep_;
    ++first_;
  }
  // The carry is used up even at the first card, so pulling past the start stores no travel to
  // undo.
  while (dragCarry_ <= -cardStep_) {
    dragCarry_ += cardStep_;
    if (first_ > 0) --first_;
  }
  const std::size_t count = Cards().size();
  first_ = std::min(first_, count > shown_ ? count - shown_ : 0);
}
