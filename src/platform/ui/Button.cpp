#include "platform/ui/Button.h"

#include "platform/input/Input.h"

namespace platform {

unsigned Button::HandledPointerEvents() const {
  return static_cast<unsigned>(PointerEvent::Down) | static_cast<unsigned>(PointerEvent::Up) |
         static_cast<unsigned>(PointerEvent::Click);
}

Graphic* Button::Target() const {
  if (Graphic* chosen = targetGraphic.get()) return chosen;
  return GetComponent<Graphic>();
}

void Button::ApplyTint() {
  Graphic* target = Target();
  if (!target) return;
  if (!interactable) target->SetStateTint(disabledColor);
  else target->SetStateTint(pressed_ ? pressedColor : normalColor);
}

void Button::OnPointerDown(PointerEventData& /*eventData*/) {
  pressed_ = interactable;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData& /*eventData*/) {
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::Update() {
  // A press that the event system never ended (it was switched off meanwhile)
  // must not leave the button looking held.
  if (pressed_ && !Input::GetMouseButton(0)) pressed_ = false;
  if (!interactable) pressed_ = false;
  ApplyTint();
}

void Button::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

}  // namespace platform
