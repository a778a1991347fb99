#pragma once
// A pressable widget. A click (press and release over the button without a
// drag) runs onClick while the button is interactable. While held, its target
// graphic is tinted with pressedColor; while not interactable, disabledColor.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/PressEvent.h"
#include "platform/core/Ref.h"

namespace platform {

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // none: the first Graphic on this object
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Wired by code, not authored: listeners run in the input phase.
  PressEvent onClick;

  static void DescribeFields(FieldList<Button>& fields);

  // Held down by the pointer right now.
  bool isPressed() const { return pressed_; }

  unsigned HandledPointerEvents() const override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void Update() override;
  void OnDisable() override;

 private:
  Graphic* Target() const;
  void ApplyTint();
  bool pressed_ = false;
};

}  // namespace platform
