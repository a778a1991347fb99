#pragma once
// Implemented by components that take pointer events from the UI event system
// (a component derives from Component and PointerHandler). Events arrive in
// the input phase of the frame, to the handlers on the hit object or, failing
// that, on its nearest ancestor that handles the event.
#include <cstdint>

#include "platform/ui/PointerEventData.h"

namespace platform {

enum class PointerEvent : std::uint8_t {
  Down = 1 << 0,
  Up = 1 << 1,
  Click = 1 << 2,
  BeginDrag = 1 << 3,
  Drag = 1 << 4,
  EndDrag = 1 << 5,
};

class PointerHandler {
 public:
  static constexpr unsigned kAllEvents = 0x3f;

  virtual ~PointerHandler() = default;

  // The events this handler takes, as a mask of PointerEvent bits; others
  // pass on to an ancestor. By default every event.
  virtual unsigned HandledPointerEvents() const { return kAllEvents; }
  bool HandlesPointerEvent(PointerEvent event) const {
    return (HandledPointerEvents() & static_cast<unsigned>(event)) != 0;
  }

  virtual void OnPointerDown(PointerEventData& /*eventData*/) {}
  virtual void OnPointerUp(PointerEventData& /*eventData*/) {}
  virtual void OnPointerClick(PointerEventData& /*eventData*/) {}
  virtual void OnBeginDrag(PointerEventData& /*eventData*/) {}
  virtual void OnDrag(PointerEventData& /*eventData*/) {}
  virtual void OnEndDrag(PointerEventData& /*eventData*/) {}
};

}  // namespace platform
