#pragma once
// The scene's error label: hidden at start, it shows the engine's notices for the
// player (progress that cannot be saved yet, and that it is saved again) for a few
// seconds each. The game itself reports no errors on screen.
#include <string>

#include "generic/GenericSingletonClass.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class OnScreenErrorFlash : public Generic::GenericSingletonClass<OnScreenErrorFlash> {
 public:
  platform::Ref<platform::Text> _text;

  void Start() override;
  void Update() override;
  // Kept for callers of the error label; the game reports no errors on screen.
  void AnimateWithError(const std::string& error);

  static void DescribeFields(platform::FieldList<OnScreenErrorFlash>& fields);

 private:
  static constexpr float kShownSeconds = 5.0f;
  float hideAt_ = -1;  // unscaled time; the notice stays while the level-complete panel freezes time
};
