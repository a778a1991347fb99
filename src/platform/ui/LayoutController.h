#pragma once
// Implemented by components that arrange UI rectangles in the layout pass (a
// component derives from Component and LayoutController). The pass calls
// ArrangeLayout after the object's own rectangle is placed and before its
// children are, so the controller may change any descendant's fields.
namespace platform {

class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void ArrangeLayout() = 0;
};

}  // namespace platform
