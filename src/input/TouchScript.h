#pragma once
// The one place where the game hears about the pointer: the UI event system
// sends its pointer events to this component (it sits on a full-screen surface
// under the HUD's widgets), and it forwards them to its subscribers as ten
// events. It forwards only: telling a tap from a drag is up to the subscribers.
//
//   pointer down  -> OnMouseDown, then OnMouseDown_eventData
//   pointer up    -> OnMouseUp, then OnMouseUp_eventData
//   pointer click -> OnClick, then OnClick_eventData
//   drag          -> OnDragStart, then OnDragStart_eventData (once per movement report)
//   begin drag, end drag -> nothing; OnDragEnd and OnDragEnd_eventData are never raised
//
// Subscribers reach the hub through TouchScript::Instance() in their Start.
#include <string_view>

#include <string>
#include "generic/GenericSingletonClass.h"
#include "input/BoundHandler.h"
#include "input/MulticastEvent.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandler.h"

class TouchScript : public Generic::GenericSingletonClass<TouchScript>, public platform::PointerHandler {
 public:
  using TouchEvent = BoundHandler<>;
  // Gets the UI event system's record as delivered; valid only during the call.
  using TouchEventWithEventData = BoundHandler<const platform::PointerEventData&>;

 private:
  bool debugEnable = false;  // authored: trace every forwarded notification on the log

 public:
  MulticastEvent<TouchScript, TouchEvent> OnClick;
  MulticastEvent<TouchScript, TouchEvent> OnMouseDown;
  MulticastEvent<TouchScript, TouchEvent> OnMouseUp;
  MulticastEvent<TouchScript, TouchEvent> OnDragStart;
  MulticastEvent<TouchScript, TouchEvent> OnDragEnd;
  MulticastEvent<TouchScript, TouchEventWithEventData> OnClick_eventData;
  MulticastEvent<TouchScript, TouchEventWithEventData> OnMouseDown_eventData;
  MulticastEvent<TouchScript, TouchEventWithEventData> OnMouseUp_eventData;
  MulticastEvent<TouchScript, TouchEventWithEventData> OnDragStart_eventData;
  MulticastEvent<TouchScript, TouchEventWithEventData> OnDragEnd_eventData;

  // One information line on the platform log, only while debugEnable is on.
  void Print(std::string_view value) const;

  void OnPointerClick(platform::PointerEventData& eventData) override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

  static void DescribeFields(platform::FieldList<TouchScript>& fields);

 private:
  void Forward(std::string_view logLine, const MulticastEvent<TouchScript, TouchEvent>& event,
               const MulticastEvent<TouchScript, TouchEventWithEventData>& eventWithData,
               const platform::PointerEventData& eventData) const;
};
