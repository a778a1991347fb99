/*
 * Passes each pointer callback to Forward with its log text and its pair of events, one without
 * arguments and one carrying the event record. No gesture state is kept between callbacks.
 */
#include "input/TouchScript.h"

#include "platform/core/Log.h"

void TouchScript::Print(std::string_view value) const {
  if (debugEnable) platform::Log::Debug(value);
}

void TouchScript::OnPointerClick(platform::PointerEventData& eventData) {
  Forward("Pointer Click", OnClick, OnClick_eventData, eventData);
}

void TouchScript::OnPointerDown(platform::PointerEventData& eventData) {
  Forward("Pointer Down", OnMouseDown, OnMouseDown_eventData, eventData);
}

void TouchScript::OnPointerUp(platform::PointerEventData& eventData) {
  Forward("Pointer Up", OnMouseUp, OnMouseUp_eventData, eventData);
}

// Taken so that the drag stays with the hub; the drag's movements carry the gesture.
void TouchScript::OnBeginDrag(platform::PointerEventData&) {}

void TouchScript::OnDrag(platform::PointerEventData& eventData) {
  Forward("Drag", OnDragStart, OnDragStart_eventData, eventData);
}

void TouchScript::OnEndDrag(platform::PointerEventData&) {}

void TouchScript::Forward(std::string_view logLine, const MulticastEvent<TouchScript, TouchEvent>& event,
                          const MulticastEvent<TouchScript, TouchEventWithEventData>& eventWithData,
                          const platform::PointerEventData& eventData) const {
  Print(logLine);
  // Subscribers without data all run before those with data. The second list is read only when its
  // own raise begins, so a change made to it by a handler of the first already counts for this
  // notification.
  if (!event.empty()) event.Raise();
  if (!eventWithData.empty()) eventWithData.Raise(eventData);
}
