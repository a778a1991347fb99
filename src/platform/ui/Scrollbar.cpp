/*
 * Maps value to handle anchors in PlaceHandle and the pointer back to value in FollowPointer. A
 * drag changes only value; the handle itself moves when PlaceHandle next runs.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>

namespace platform {

void Scrollbar::SetValue(float newValue) {
  newValue = std::clamp(newValue, 0.0f, 1.0f);
  // Dragging on past an end clamps to the same value, so listeners are not called again.
  if (newValue == value) return;
  value = newValue;
  // Runs over a copy, so a listener may add another without upsetting the loop.
  const auto listeners = valueListeners_;
  for (const auto& listener : listeners) listener(value);
}

void Scrollbar::PlaceHandle() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  const float cover = std::clamp(size, 0.0f, 1.0f);
  const float along = std::clamp(value, 0.0f, 1.0f);
  // Size 0.2 and value 0.5 cover 0.4 to 0.6; scaling by 1 - cover keeps the handle on the track at
  // value 1.
  const float start = (Reversed() ? 1 - along : along) * (1 - cover);
  const int axis = Vertical() ? 1 : 0;
  handle->anchorMin = Vector2(0, 0);
  handle->anchorMax = Vector2(1, 1);
  handle->anchorMin[axis] = start;
  handle->anchorMax[axis] = start + cover;
  handle->anchoredPosition = Vector2(0, 0);
  handle->sizeDelta = Vector2(0, 0);
}

unsigned Scrollbar::HandledPointerEvents() const {
  return static_cast<unsigned>(PointerEvent::Down) | static_cast<unsigned>(PointerEvent::BeginDrag) |
         static_cast<unsigned>(PointerEvent::Drag) | static_cast<unsigned>(PointerEvent::EndDrag);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) { FollowPointer(eventData.position); }
void Scrollbar::OnDrag(PointerEventData& eventData) { FollowPointer(eventData.position); }

void Scrollbar::FollowPointer(Vector2 position) {
  const auto* track = GetComponent<RectTransform>();
  if (!track) return;
  const Rect area = track->ScreenRect();
  const int axis = Vertical() ? 1 : 0;
  const float length = area.size()[axis];
  const float handleLength = length * std::clamp(size, 0.0f, 1.0f);
  const float travel = length - handleLength;
  // A handle as long as the track has no travel to divide by.
  if (travel <= 0) return;
  const float along = (position[axis] - area.min()[axis] - handleLength * 0.5f) / travel;
  SetValue(Reversed() ? 1 - along : along);
}

}  // namespace platform
