#pragma once
// The level catalogue: a level's position in `levels` is its level index.
#include <vector>

#include "catalogue/Levels.h"
#include "platform/core/TypeRegistry.h"

class LevelListClass {
 public:
  std::vector<Levels> levels;

  static void DescribeFields(platform::FieldList<LevelListClass>& fields);
};
