#pragma once
// Tells a tap on the town from a drag: a press arms a tap, any drag movement
// disarms it, and a release while armed picks the vehicle the tap means (see
// VehiclePicker) and hands it to the level controller. A tap that finds no
// vehicle leaves a miss mark where it landed, so no tap goes unanswered.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/ui/RectTransform.h"

class ItemDetector : public platform::Component {
 public:
  bool clickEnable = false;  // armed: pressed, and no drag movement since
  // Millimetres of screen around a vehicle's footprint that still find it.
  float tapPadding = 3;
  // Template of the mark of a missed tap (its root carries a MissMark), and the
  // UI rectangle the marks are made in. Without them a miss shows nothing.
  platform::Ref<platform::GameObject> missMark;
  platform::Ref<platform::RectTransform> missMarkParent;

  // Subscribes to the touch event hub; never unsubscribes (both die with the scene).
  void Start() override;

  // A tap at a screen point (pixels, y up) that no pointer made: a key or a
  // gamepad button pressed over the cursor. Answered as a pointer's tap is.
  void TapAt(platform::Vector2 screenPoint);

  static void DescribeFields(platform::FieldList<ItemDetector>& fields);

 private:
  void MouseDownDetected();
  void MouseUpDetected();
  void DragStartDetected();
  void DetectItemUnderPointer();
  void DetectItemAt(platform::Vector2 screenPoint);
  void ShowMissMark(platform::Vector2 screenPoint);
};
