#pragma once
// The visible mark of what keys and gamepads act on: a frame drawn around a
// screen rectangle (a button, or a vehicle's outline on screen). Its edges are
// the object's children, anchored to its sides, so placing the object places
// them; they draw sprites, which never take pointer hits.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Rect.h"

class FocusRing : public platform::Component {
 public:
  // Pixels the frame stands off the rectangle it marks, at a canvas scale of 1.
  float margin = 6;

  void Awake() override;
  // Shows the frame around `screenRect` (pixels, y up).
  void Show(const platform::Rect& screenRect);
  void Hide();
  bool shown() const;

  static void DescribeFields(platform::FieldList<FocusRing>& fields);
};
