#pragma once
// Zooms by changing a camera's field of view, kept within [zoomOutMin,
// zoomOutMax]: two fingers spreading apart zoom in, pinching together zoom out
// (ZoomSpeed 1: 100 pixels of finger distance per degree). On desktop the
// mouse wheel zooms through the same limits. Pans nothing: that is the drag camera's.
#include "platform/scene/Camera.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/core/Ref.h"

class PanZoom : public platform::Component {
 private:
  platform::Ref<platform::Camera> _cam;  // authored
  platform::Vector3 touchStart{0, 0, 0};

 public:
  // Field of view degrees per wheel notch (away from the user zooms in), before ZoomSpeed.
  static constexpr float DegreesPerWheelNotch = 1.0f;

  float zoomOutMin = 15;  // most zoomed in, degrees
  float zoomOutMax = 30;  // most zoomed out, degrees
  float ZoomSpeed = 1;

  void Start() override;
  void Update() override;

  // One pinch step from this frame's touches 0 and 1; nothing unless exactly two touch.
  // Runs each frame and again on the hub's OnMouseDown, so a press seen while two
  // fingers are down applies the frame's pinch twice; nothing depends on that.
  void nMouseDown();
  // Field of view := clamp(field of view - increment, zoomOutMin, zoomOutMax).
  void zoom(float increment);

  static void DescribeFields(platform::FieldList<PanZoom>& fields);

 private:
  // A mouse has no pinch: each wheel notch is one zoom step of its own.
  void wheelZoom();
};
