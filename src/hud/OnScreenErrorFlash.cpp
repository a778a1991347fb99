#include "hud/OnScreenErrorFlash.h"

void OnScreenErrorFlash::Start() {
  if (platform::Text* label = _text.get()) label->SetEnabled(false);
}

void OnScreenErrorFlash::AnimateWithError(const std::string& /*error*/) {}
