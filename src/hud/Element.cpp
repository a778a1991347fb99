/*
 * Fills a task card with its icon, counts and name, and switches its status marker as the count
 * changes. SetElementValues stores the required total, against which SetCurrentValue later checks
 * through CheckForStatus. Scaling is separate: it works from sizes remembered once from the
 * authored card.
 */
#include "hud/Element.h"

#include <string>

Element& Element::SetElementValues(Generic::EnumClass::ItemType _type, const platform::Ref<platform::Sprite>& sprite,
                                   std::int32_t currentCount, std::int32_t totalCount) {
  _itemType = _type;
  item_Image->sprite = sprite;
  currentCount_text->text = std::to_string(currentCount);
  totalCount_text->text = "/" + std::to_string(totalCount);
  // Must precede CheckForStatus, which compares against it.
  _totalcount = totalCount;
  CheckForStatus(currentCount);
  return *this;
}

void Element::SetName(const std::string& name, const std::string& nameId) {
  if (!name_text) return;
  name_text->SetLiteral(name);
  if (!nameId.empty()) name_text->SetLocalized(nameId);
}

void Element::SetCurrentValue(std::int32_t currentCount) {
  currentCount_text->text = std::to_string(currentCount);
  CheckForStatus(currentCount);
}

// With 5 required, 4 shows marker 0; 7 shows marker 1 and the text becomes "5".
void Element::CheckForStatus(std::int32_t currentCount) {
  if (currentCount < _totalcount) {
    SetStatus(0);
    return;
  }
  // The count shown never exceeds what the level asks for.
  currentCount_text->text = std::to_string(_totalcount);
  SetStatus(1);
}

void Element::SetStatus(std::int32_t v) {
  for (const auto& marker : status)
    if (marker) marker->SetActive(false);
  // An index outside the list throws std::out_of_range, after the markers have been hidden.
  status.at(static_cast<std::size_t>(v))->SetActive(true);
}

void Element::RememberAuthoredSizes() {
  // Recorded only once, before the first scaling, so that scaled sizes are never taken for
  // authored ones.
  if (remembered_) return;
  remembered_ = true;
  // The card's own rectangle keeps its anchored position: its layout places it.
  const auto visit = [this](auto& self, platform::GameObject& object, bool isCard) -> void {
    if (auto* rect = object.GetComponent<platform::RectTransform>())
      rects_.push_back({rect, isCard ? platform::Vector2{0, 0} : rect->anchoredPosition, rect->sizeDelta});
    if (auto* text = object.GetComponent<platform::Text>()) texts_.push_back({text, text->fontSize});
    for (platform::Transform* child : object.transform().children()) self(self, child->gameObject(), false);
  };
  visit(visit, gameObject(), true);
}

platform::Vector2 Element::authoredSize() {
  RememberAuthoredSizes();
  return rects_.empty() ? platform::Vector2{0, 0} : rects_.front().sizeDelta;
}

void Element::SetScale(float scale) {
  RememberAuthoredSizes();
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    if (i > 0) rects_[i].rect->anchoredPosition = rects_[i].anchoredPosition * scale;
    // Computed from the authored size, so SetScale(0.5) twice still gives half, not a quarter.
    rects_[i].rect->sizeDelta = rects_[i].sizeDelta * scale;
  }
  for (const AuthoredText& text : texts_) text.text->fontSize = text.fontSize * scale;
}
