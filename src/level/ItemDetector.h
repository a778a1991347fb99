#pragma once
// Tells a tap on the town from a drag: a press arms a tap, any drag movement
// disarms it, and a release while armed casts a ray from the main camera through
// the pointer. A vehicle hit that way goes to the level controller.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class ItemDetector : public platform::Component {
 public:
  bool clickEnable = false;  // armed: pressed, and no drag movement since

  // Subscribes to the touch event hub; never unsubscribes (both die with the scene).
  void Start() override;

  static void DescribeFields(platform::FieldList<ItemDetector>& fields);

 private:
  void MouseDownDetected();
  void MouseUpDetected();
  void DragStartDetected();
  void DetectItemUnderPointer();
};
