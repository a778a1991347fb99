#include "hud/Element.h"

#include <string>

Element& Element::SetElementValues(Generic::EnumClass::ItemType _type, const platform::Ref<platform::Sprite>& sprite,
                                   std::int32_t currentCount, std::int32_t totalCount) {
  _itemType = _type;
  item_Image->sprite = sprite;
  currentCount_text->text = std::to_string(currentCount);
  totalCount_text->text = "/" + std::to_string(totalCount);
  _totalcount = totalCount;
  CheckForStatus(currentCount);
  return *this;
}

void Element::SetCurrentValue(std::int32_t currentCount) {
  currentCount_text->text = std::to_string(currentCount);
  CheckForStatus(currentCount);
}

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
  status.at(static_cast<std::size_t>(v))->SetActive(true);
}
