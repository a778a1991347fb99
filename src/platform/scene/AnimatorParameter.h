#pragma once
// One named parameter of an Animator, as authored: its kind and starting value.
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {

struct AnimatorParameter {
  enum class Kind { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

  std::string name;
  Kind kind = Kind::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  // Bool only; a trigger always starts reset

  static void DescribeFields(FieldList<AnimatorParameter>& fields);
};

}  // namespace platform
