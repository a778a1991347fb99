#pragma once
// Switches HUD rectangles between their authored (portrait) placement and a
// landscape one whenever the screen is wider than tall, in every layout pass,
// so a window turned or resized mid-level rearranges at once. Sits on an
// ancestor of every target.
#include <vector>

#include "hud/OrientedPlacement.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/LayoutController.h"

class OrientationSwitch : public platform::Component, public platform::LayoutController {
 public:
  std::vector<OrientedPlacement> landscape;

  static void DescribeFields(platform::FieldList<OrientationSwitch>& fields);

  void ArrangeLayout() override;
  static bool IsLandscape();

 private:
  void RememberPortrait();
  std::vector<OrientedPlacement> portrait_;
};
