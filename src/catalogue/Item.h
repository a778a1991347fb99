#pragma once
// Tags a spawned vehicle with the model under which a tap on it counts.
#include "catalogue/EnumClass.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Item : public platform::Component {
 public:
  Generic::EnumClass::ItemType _type = Generic::EnumClass::ItemType::none;  // none: filler traffic

  static void DescribeFields(platform::FieldList<Item>& fields);
};
