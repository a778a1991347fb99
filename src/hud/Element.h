#pragma once
// One task element of the HUD: the icon of a wanted model, how many of it have
// been found, how many are required, and a status marker that switches from
// its in-progress form (status[0]) to its complete form (status[1]).
#include <cstdint>
#include <vector>

#include "catalogue/EnumClass.h"
#include "platform/content/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class Element : public platform::Component {
 public:
  platform::Ref<platform::Image> item_Image;
  platform::Ref<platform::Text> currentCount_text;
  platform::Ref<platform::Text> totalCount_text;  // "/" and the required count
  Generic::EnumClass::ItemType _itemType = Generic::EnumClass::ItemType::none;
  // [0] shown while incomplete, [1] once complete; further markers stay hidden.
  std::vector<platform::Ref<platform::GameObject>> status;

  Element& SetElementValues(Generic::EnumClass::ItemType _type, const platform::Ref<platform::Sprite>& sprite,
                            std::int32_t currentCount, std::int32_t totalCount);
  void SetCurrentValue(std::int32_t currentCount);
  void CheckForStatus(std::int32_t currentCount);
  // Shows marker v and hides all others.
  void SetStatus(std::int32_t v);

  std::int32_t totalCount() const { return _totalcount; }

  static void DescribeFields(platform::FieldList<Element>& fields);

 private:
  std::int32_t _totalcount = 0;
};
