#pragma once
// The scene's error label. The game shows no error text: the label is hidden at
// start and stays hidden.
#include <string>

#include "generic/GenericSingletonClass.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class OnScreenErrorFlash : public Generic::GenericSingletonClass<OnScreenErrorFlash> {
 public:
  platform::Ref<platform::Text> _text;

  void Start() override;
  // Kept for callers of the error label; the game reports no errors on screen.
  void AnimateWithError(const std::string& error);

  static void DescribeFields(platform::FieldList<OnScreenErrorFlash>& fields);
};
