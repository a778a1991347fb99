/*
 * Turns the mouse state of a frame into pointer events for UI components. Process hit-tests first,
 * then leads a gesture through Press, FollowDrag and Release, with `data_` and `pressing_`
 * carrying it from frame to frame. FindHandler picks a target by climbing from the hit object, and
 * Send delivers to the handlers on that one object.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/input/Input.h"

namespace platform {

EventSystem* EventSystem::current() { return FindObjectOfType<EventSystem>(); }

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<Graphic*> hits;
  for (Canvas* canvas : Canvas::ActiveCanvasesInDrawOrder())
    canvas->VisitGraphics([&](Graphic& graphic) {
      if ((graphic.raycastTarget && graphic.HitRect().Contains(screenPoint)) || graphic.DrawsOpaqueAt(screenPoint))
        hits.push_back(&graphic);
    });
  std::reverse(hits.begin(), hits.end());  // drawn last is on top
  return hits;
}

Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) {
  const auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

void EventSystem::OnDisable() { ForgetGesture(); }

// Sends no Up or EndDrag; with `pressing_` cleared, the later release of the button is ignored.
void EventSystem::ForgetGesture() {
  pressing_ = false;
  data_.dragging = false;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
}

void EventSystem::Process() {
  if (!isActiveAndEnabled()) return;
  data_.position = Vector2(Input::mousePosition());
  data_.delta = Input::mouseDelta();
  Graphic* hit = RaycastTopmost(data_.position);
  data_.pointerCurrentRaycast = hit ? &hit->gameObject() : nullptr;

  const bool pressed = Input::GetMouseButtonDown(0);
  const bool released = Input::GetMouseButtonUp(0);
  // Both in one frame: a release then a new press when the button is held again.
  if (pressed && released && Input::GetMouseButton(0)) {
    if (pressing_) Release();
    Press();
    return;
  }
  if (pressed) Press();
  // Runs before Release so that a last movement past the threshold still counts as a drag and
  // prevents the click. A tap within one frame goes through all three calls and can send Down, Up
  // and Click at once.
  if (pressing_) FollowDrag();
  if (released && pressing_) Release();
}

GameObject* EventSystem::FindHandler(GameObject* from, PointerEvent event) {
  for (Transform* node = from ? &from->transform() : nullptr; node; node = node->parent()) {
    GameObject& object = node->gameObject();
    for (const auto& component : object.components()) {
      auto* handler = dynamic_cast<PointerHandler*>(component.get());
      // A disabled handler is passed over, so an enabled one further up can take the event.
      if (handler && component->isActiveAndEnabled() && handler->HandlesPointerEvent(event)) return &object;
    }
  }
  return nullptr;
}

void EventSystem::Send(const Ref<GameObject>& target, PointerEvent event) {
  GameObject* object = target.get();
  if (!object || !object->activeInHierarchy()) return;
  std::vector<Ref<Component>> receivers;  // a handler may add components to the object
  for (const auto& component : object->components())
    if (auto* handler = dynamic_cast<PointerHandler*>(component.get()); handler && handler->HandlesPointerEvent(event))
      receivers.emplace_back(component.get());
  for (const Ref<Component>& receiver : receivers) {
    Component* component = receiver.get();
    // Checked at delivery, since an earlier receiver may have removed or disabled this one.
    if (!component || !component->isActiveAndEnabled()) continue;
    auto& handler = dynamic_cast<PointerHandler&>(*component);
    switch (event) {
      case PointerEvent::Down: handler.OnPointerDown(data_); break;
      case PointerEvent::Up: handler.OnPointerUp(data_); break;
      case PointerEvent::Click: handler.OnPointerClick(data_); break;
      case PointerEvent::BeginDrag: handler.OnBeginDrag(data_); break;
      case PointerEvent::Drag: handler.OnDrag(data_); break;
      case PointerEvent::EndDrag: handler.OnEndDrag(data_); break;
    }
  }
}

void EventSystem::Press() {
  GameObject* hit = data_.pointerCurrentRaycast.get();
  GameObject* pressTarget = FindHandler(hit, PointerEvent::Down);
  // Click is tried only when nothing up the chain takes Down.
  if (!pressTarget) pressTarget = FindHandler(hit, PointerEvent::Click);
  // Set before Down is sent, so that an OnDisable during the handler can still clear it.
  pressing_ = true;
  data_.pressPosition = data_.position;
  data_.pointerId = Input::pointerId();
  data_.button = 0;
  data_.dragging = false;
  data_.pointerPress = pressTarget;
  // Chosen separately from the press target: a pressed button can sit inside an ancestor that
  // takes the drag.
  data_.pointerDrag = FindHandler(hit, PointerEvent::Drag);
  Send(data_.pointerPress, PointerEvent::Down);
}

void EventSystem::FollowDrag() {
  // Without a drag target `dragging` stays false, so a release over the press target still clicks
  // however far the pointer moved.
  if (!data_.dragging && data_.pointerDrag &&
      glm::distance(data_.position, data_.pressPosition) > Input::MillimetresToPixels(dragThresholdMillimetres)) {
    data_.dragging = true;
    Send(data_.pointerDrag, PointerEvent::BeginDrag);
  }
  if (data_.dragging && data_.delta != Vector2(0)) Send(data_.pointerDrag, PointerEvent::Drag);
}

void EventSystem::Release() {
  Send(data_.pointerPress, PointerEvent::Up);
  const Ref<GameObject> clickTarget = FindHandler(data_.pointerCurrentRaycast.get(), PointerEvent::Click);
  // An Up handler that leads to ForgetGesture has cleared `pointerPress` and `dragging` by now, so
  // neither Click nor EndDrag follows.
  if (!data_.dragging && data_.pointerPress && clickTarget == data_.pointerPress)
    Send(data_.pointerPress, PointerEvent::Click);
  if (data_.dragging) Send(data_.pointerDrag, PointerEvent::EndDrag);
  ForgetGesture();
}

}  // namespace platform
