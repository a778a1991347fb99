#pragma once
// The UI event system: one per scene. Each frame, in the input phase (driven
// by InputFrameSystem), it hit-tests the pointer against the raycast targets
// of every active canvas and sends pointer events to the PointerHandlers on
// the hit object, or on its nearest ancestor that handles the event:
//   press                        down, to the press target
//   moved > dragThresholdMillimetres begin drag, then a drag each frame the pointer moves
//   release                      up (to the press target); then click, when the
//                                pointer is over the press target and no drag
//                                began; or end drag, after a drag
// Switching the component off stops every notification (a press under way is
// forgotten); switching it on again takes the next press.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/GameObject.h"
#include "platform/core/math/Math.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Graphic;

class EventSystem : public Component {
 public:
  // How far from the press point (screen millimetres, from the display's DPI)
  // the pointer may slip and still make a tap; beyond it the gesture drags.
  float dragThresholdMillimetres = 2.5f;

  static void DescribeFields(FieldList<EventSystem>& fields);

  // The event system of the running scene (else of the persistent one), on an
  // active object, enabled or not; nullptr when there is none.
  static EventSystem* current();

  // Widgets that take a hit at a screen point (pixels, y up): raycast targets, and
  // any widget drawn opaque there (a hit on a widget without a handler goes
  // nowhere, so it never reaches the touch surface beneath). Topmost first: higher
  // canvas sort orders over lower, later siblings over earlier, children over parents.
  static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
  static Graphic* RaycastTopmost(Vector2 screenPoint);

  // One frame of pointer events from the Input facade. Input phase only.
  void Process();

  // The pointer as last processed.
  const PointerEventData& pointerEventData() const { return data_; }
  bool IsPointerOverGameObject() const { return static_cast<bool>(data_.pointerCurrentRaycast); }

  void OnDisable() override;

 private:
  void Press();
  void FollowDrag();
  void Release();
  void ForgetGesture();
  static GameObject* FindHandler(GameObject* from, PointerEvent event);
  void Send(const Ref<GameObject>& target, PointerEvent event);

  PointerEventData data_;
  bool pressing_ = false;
};

}  // namespace platform
