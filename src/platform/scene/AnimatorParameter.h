#pragma once
// One named parameter of an Animator, as authored: its kind and starting value.
#include <string>

#include "platform/content/FieldCodec.h"

namespace platform {

struct AnimatorParameter {
  enum class Kind { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

  std::string name;
  Kind kind = Kind::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  // Bool only; a trigger always starts reset

  static void DescribeFields(FieldList<AnimatorParameter>& fields) {
    fields.Field("name", &AnimatorParameter::name)
        .Field("kind", &AnimatorParameter::kind)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
  }
};

}  // namespace platform
