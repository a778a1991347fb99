#pragma once
// Tags a spawned vehicle with the model under which a tap on it counts.
#include "level/EnumClass.h"
#include "platform/Component.h"
#include "platform/FieldCodec.h"

class Item : public platform::Component {
 public:
  Generic::EnumClass::ItemType _type = Generic::EnumClass::ItemType::none;  // none: filler traffic

  static void DescribeFields(platform::FieldList<Item>& fields) { fields.Field("_type", &Item::_type); }
};
