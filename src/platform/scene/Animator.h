#pragma once
// The parameters that drive an object's animation: named floats, whole numbers,
// bools and triggers, authored as a list. Game code sets them; an animation
// backend reads them each frame and consumes the triggers it acts on.
// A name that is not in the list, or a parameter of another kind, changes
// nothing: the call writes one warning line and a getter returns 0 / false.
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/AnimatorParameter.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Animator : public Component {
 public:
  std::vector<AnimatorParameter> parameters;

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // Sets the trigger until an animation consumes it or ResetTrigger clears it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  // Reads a bool, or whether a trigger is set.
  bool GetBool(std::string_view name) const;
  // True (and resets it) when the trigger was set; for animation backends.
  bool ConsumeTrigger(std::string_view name);

  bool HasParameter(std::string_view name) const { return IndexOf(name) >= 0; }

  static void DescribeFields(FieldList<Animator>& fields);

 private:
  struct Value {
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;
  };

  int IndexOf(std::string_view name) const;
  // The live value of the parameter, or nullptr (after a warning) when the name
  // is unknown or the parameter is of another kind. `acceptsTrigger` lets bool reads see triggers.
  Value* Find(std::string_view name, AnimatorParameter::Kind kind, bool acceptsTrigger = false) const;
  void SyncValuesWithParameters() const;

  // Current values, parallel to `parameters`; filled from the defaults on first use.
  mutable std::vector<Value> values_;
};

}  // namespace platform
