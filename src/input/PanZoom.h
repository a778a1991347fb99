#pragma once
// Zooms by changing a camera's field of view, kept within [zoomOutMin,
// zoomOutMax]: two fingers spreading apart zoom in, pinching together zoom out,
// and the ground between the fingers stays between them; the mouse wheel zooms
// about the cursor through the same limits, and a double tap zooms in at the tap.
// The view is scaled (the tangent of half the field of view), not stepped by
// degrees, so a pinch feels the same fully zoomed in as fully zoomed out.
// Moves the rig only to hold the zoom's focus, through the drag camera and its limits.
#include <cstdint>

#include "platform/scene/Camera.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/core/Ref.h"

class PanZoom : public platform::Component {
 private:
  platform::Ref<platform::Camera> _cam;  // authored
  platform::Vector3 touchStart{0, 0, 0};

 public:
  // View scale per wheel notch away from the user (below 1: zooms in), before ZoomSpeed.
  static constexpr float ViewScalePerWheelNotch = 0.85f;
  // A double tap: two taps, each a press and a release without a drag within
  // TapSeconds, the second within DoubleTapSeconds of the first and
  // DoubleTapMillimetres of it.
  static constexpr float TapSeconds = 0.35f;
  static constexpr float DoubleTapSeconds = 0.4f;
  static constexpr float DoubleTapMillimetres = 8.0f;
  // A double tap halves the view over a quarter of a second (zooms back out when fully in).
  static constexpr float DoubleTapViewScale = 0.5f;
  static constexpr float DoubleTapGlideSeconds = 0.25f;

  float zoomOutMin = 15;  // most zoomed in, degrees
  float zoomOutMax = 30;  // most zoomed out, degrees
  // Exponent on a pinch's spread: 1 keeps the ground under both fingers.
  float ZoomSpeed = 1;

  void Start() override;
  void Update() override;

  // One pinch step from this frame's touches 0 and 1; nothing unless exactly two
  // touch. Runs each frame and on the hub's OnMouseDown, but applies once a frame.
  void nMouseDown();
  // Field of view := clamp(field of view - increment, zoomOutMin, zoomOutMax).
  void zoom(float increment);
  // Scales the view by `scale` (below 1 zooms in), within the limits, keeping the
  // ground seen at `anchor` before the zoom at `focus` after it.
  void ZoomAbout(const platform::Vector3& anchor, const platform::Vector3& focus, float scale);

  static void DescribeFields(platform::FieldList<PanZoom>& fields);

 private:
  void wheelZoom();
  void TapPressed();
  void TapDragged();
  void TapReleased();
  void StartDoubleTapZoom(const platform::Vector3& at);
  void GlideZoom();
  void ScaleView(float scale);

  std::int64_t pinchFrame_ = -1;
  float pressTime_ = -1;
  bool pressDragged_ = false;
  float lastTapTime_ = -1000;
  platform::Vector3 lastTapAt_{0, 0, 0};
  platform::Vector3 glideFocus_{0, 0, 0};
  float glideLogScale_ = 0;  // what is left of the double tap's zoom, as a log of the scale
  float glideSecondsLeft_ = 0;
};
