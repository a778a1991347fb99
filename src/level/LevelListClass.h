#pragma once
// The level catalogue: a level's position in `levels` is its level index.
#include <vector>

#include "level/Levels.h"
#include "platform/FieldCodec.h"

class LevelListClass {
 public:
  std::vector<Levels> levels;

  static void DescribeFields(platform::FieldList<LevelListClass>& fields) {
    fields.Field("levels", &LevelListClass::levels);
  }
};
