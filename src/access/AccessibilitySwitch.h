#pragma once
// One on/off row of the accessibility page: the stored key it flips, the row's
// button and the pictures shown while it is on and off.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

class AccessibilitySwitch {
 public:
  std::string key;  // one of AccessibilityPrefs' keys
  platform::Ref<platform::Button> button;
  platform::Ref<platform::GameObject> on;
  platform::Ref<platform::GameObject> off;

  static void DescribeFields(platform::FieldList<AccessibilitySwitch>& fields);
};
