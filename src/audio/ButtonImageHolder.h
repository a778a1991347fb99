#pragma once
// The on and off pictures of one settings switch.
#include "audio/SettingController.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class ButtonImageHolder {
 public:
  SettingController::buttonName btnType = SettingController::buttonName::SFX;
  platform::Ref<platform::GameObject> on;   // shown while the switch is on
  platform::Ref<platform::GameObject> off;  // shown while it is off

  static void DescribeFields(platform::FieldList<ButtonImageHolder>& fields);
};
