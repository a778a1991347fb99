/*
 * Polls for player notices each frame and times the label that shows them.
 */
#include "hud/OnScreenErrorFlash.h"

#include "platform/core/PlayerNotice.h"
#include "platform/core/Time.h"

void OnScreenErrorFlash::Start() {
  if (platform::Text* label = _text.get()) label->SetEnabled(false);
}

void OnScreenErrorFlash::Update() {
  platform::Text* label = _text.get();
  if (!label) return;
  // Taken only once a label exists; a newer notice replaces the text and restarts the five
  // seconds.
  const std::string notice = platform::PlayerNotice::Take();
  if (!notice.empty()) {
    label->text = notice;
    label->SetEnabled(true);
    hideAt_ = platform::Time::unscaledTime() + kShownSeconds;
  } else if (hideAt_ >= 0 && platform::Time::unscaledTime() >= hideAt_) {
    label->SetEnabled(false);
    // Negative means no hide is pending.
    hideAt_ = -1;
  }
}

void OnScreenErrorFlash::AnimateWithError(const std::string& /*error*/) {}
