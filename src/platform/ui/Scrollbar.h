#pragma once
// A track with a handle: `value` (0..1) is where the handle sits along the
// track, `size` (0..1) how much of the track the handle covers. The layout
// pass stretches handleRect (a child rectangle) over its part of the track.
// A press or drag on the scrollbar moves the handle's centre to the pointer.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/ui/PointerHandler.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Scrollbar : public Component, public PointerHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float value = 0;
  float size = 0.2f;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> handleRect;

  static void DescribeFields(FieldList<Scrollbar>& fields);

  // Sets the value (clamped to 0..1) and tells the listeners when it changed.
  void SetValue(float newValue);
  // Runs with the new value whenever a drag or SetValue changes it.
  void AddValueListener(std::function<void(float)> listener) { valueListeners_.push_back(std::move(listener)); }

  // Stretches the handle over its part of the track (the layout pass calls it).
  void PlaceHandle();

  unsigned HandledPointerEvents() const override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& /*eventData*/) override {}
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& /*eventData*/) override {}

 private:
  bool Vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  void FollowPointer(Vector2 position);
  std::vector<std::function<void(float)>> valueListeners_;
};

}  // namespace platform
