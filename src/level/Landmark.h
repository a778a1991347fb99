#pragma once
// A named place of the town that hints point to: its object stands at the place's
// middle, and `place` is the phrase a clue ends with ("near the fountain park").
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Landmark : public platform::Component {
 public:
  std::string place;
  std::string placeId;  // the phrase in the string table; `place` is shown when it lacks the id

  static void DescribeFields(platform::FieldList<Landmark>& fields);
};
