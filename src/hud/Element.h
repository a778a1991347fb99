#pragma once
// One task element of the HUD: the icon of a wanted model, how many of it have
// been found, how many are required, and a status marker that switches from
// its in-progress form (status[0]) to its complete form (status[1]). The card
// can be drawn smaller than authored, everything in it shrinking alike.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/EnumClass.h"
#include "platform/content/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class Element : public platform::Component {
 public:
  platform::Ref<platform::Image> item_Image;
  platform::Ref<platform::Text> currentCount_text;
  platform::Ref<platform::Text> totalCount_text;  // "/" and the required count
  platform::Ref<platform::Text> name_text;        // the model's name; optional
  Generic::EnumClass::ItemType _itemType = Generic::EnumClass::ItemType::none;
  // [0] shown while incomplete, [1] once complete; further markers stay hidden.
  std::vector<platform::Ref<platform::GameObject>> status;

  Element& SetElementValues(Generic::EnumClass::ItemType _type, const platform::Ref<platform::Sprite>& sprite,
                            std::int32_t currentCount, std::int32_t totalCount);
  // The model name: the string `nameId` in the current language, `name` without it.
  void SetName(const std::string& name, const std::string& nameId = {});
  void SetCurrentValue(std::int32_t currentCount);
  void CheckForStatus(std::int32_t currentCount);
  // Shows marker v and hides all others.
  void SetStatus(std::int32_t v);

  std::int32_t totalCount() const { return _totalcount; }

  // The card's authored size, in canvas units.
  platform::Vector2 authoredSize();
  // Draws the card and everything in it at `scale` times its authored size.
  void SetScale(float scale);

  static void DescribeFields(platform::FieldList<Element>& fields);

 private:
  struct AuthoredRect {
    platform::RectTransform* rect;
    platform::Vector2 anchoredPosition;
    platform::Vector2 sizeDelta;
  };
  struct AuthoredText {
    platform::Text* text;
    float fontSize;
  };
  void RememberAuthoredSizes();

  std::int32_t _totalcount = 0;
  bool remembered_ = false;
  std::vector<AuthoredRect> rects_;
  std::vector<AuthoredText> texts_;
};
