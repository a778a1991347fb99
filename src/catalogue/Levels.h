#pragma once
// One level: its task entries, in the order of the HUD elements and of spawning.
#include <vector>

#include "catalogue/Items_data.h"
#include "platform/core/TypeRegistry.h"

class Levels {
 public:
  std::vector<Items_data> items;

  static void DescribeFields(platform::FieldList<Levels>& fields);
};
