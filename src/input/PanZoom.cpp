/*
 * Turns pinches, wheel notches and double taps into a view scale, and sends each through
 * ZoomAbout, which changes the field of view and then has the drag camera put the focused ground
 * back in place. Pinch and wheel are polled in Update, while taps are pieced together from the
 * touch hub's press, drag and release events. A double tap only sets up a glide, which Update then
 * plays out over the following frames.
 */
#include "input/PanZoom.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "generic/AccessibilityPrefs.h"
#include "input/DragCamera2D.h"
#include "input/TouchScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

using platform::Vector2;
using platform::Vector3;

void PanZoom::Start() {
  if (!_cam)
    platform::Log::Warning("PanZoom on '" + gameObject().name() + "' has no camera (_cam): it will not zoom");
  TouchScript& hub = TouchScript::Instance();
  hub.OnMouseDown += TouchScript::TouchEvent(*this, &PanZoom::nMouseDown);
  hub.OnMouseDown += TouchScript::TouchEvent(*this, &PanZoom::TapPressed);
  hub.OnDragStart += TouchScript::TouchEvent(*this, &PanZoom::TapDragged);
  hub.OnMouseUp += TouchScript::TouchEvent(*this, &PanZoom::TapReleased);
}

void PanZoom::Update() {
  if (platform::Input::touchCount() > 1) pressDragged_ = true;  // a pinch is never a tap
  nMouseDown();
  wheelZoom();
  GlideZoom();
}

void PanZoom::nMouseDown() {
  if (platform::Input::touchCount() != 2) return;
  if (pinchFrame_ == platform::Time::frameCount()) return;  // the same touches must not zoom twice
  pinchFrame_ = platform::Time::frameCount();
  const platform::Touch first = platform::Input::GetTouch(0);
  const platform::Touch second = platform::Input::GetTouch(1);
  // Where each finger was before this frame's movement, so no pinch state has to be kept between
  // frames.
  const Vector2 firstBefore = first.position - first.deltaPosition;
  const Vector2 secondBefore = second.position - second.deltaPosition;
  const float before = glm::distance(firstBefore, secondBefore);
  const float now = glm::distance(first.position, second.position);
  // Fingers going from 100 to 200 pixels apart give 0.5 at ZoomSpeed 1, which zooms in. Touching
  // points give 1, avoiding a division by zero.
  const float scale = before > 0 && now > 0 ? std::pow(before / now, ZoomSpeed) : 1.0f;
  // The anchor is the old midpoint and the focus the new one, so two fingers moving in parallel
  // pan the view even at scale 1.
  ZoomAbout(Vector3((firstBefore + secondBefore) * 0.5f, 0), Vector3((first.position + second.position) * 0.5f, 0),
            scale);
}

void PanZoom::zoom(float increment) {
  if (!_cam) return;
  const float wanted = _cam->fieldOfView - increment;
  if (wanted < zoomOutMin) _cam->fieldOfView = zoomOutMin;
  else if (wanted > zoomOutMax) _cam->fieldOfView = zoomOutMax;
  else _cam->fieldOfView = wanted;
}

void PanZoom::ZoomAbout(const Vector3& anchor, const Vector3& focus, float scale) {
  if (!_cam) return;
  DragCamera2D* rig = platform::FindObjectOfType<DragCamera2D>();
  Vector3 ground;
  // The ground must be read before ScaleView, since the same screen point shows other ground
  // afterwards.
  const bool held = rig && rig->GroundUnder(anchor, ground);
  ScaleView(scale);
  if (held) rig->KeepGroundUnder(focus, ground);
}

void PanZoom::ScaleView(float scale) {
  // With 30 degrees and scale 0.5, half the tangent of 15 degrees is about 0.134, which gives a
  // new field of view near 15.3. It goes to zoom as a decrease of about 14.7, so the limits apply
  // there.
  const float halfTan = std::tan(glm::radians(_cam->fieldOfView) / 2) * scale;
  zoom(_cam->fieldOfView - glm::degrees(2 * std::atan(halfTan)));
}

void PanZoom::wheelZoom() {
  // Only a turned wheel zooms: a still one must not pull an out-of-range view inside.
  const float notches = platform::Input::mouseScrollDelta().y;
  if (notches == 0) return;
  const Vector3 cursor = platform::Input::mousePosition();
  ZoomAbout(cursor, cursor, std::pow(ViewScalePerWheelNotch, notches * ZoomSpeed));
}

void PanZoom::TapPressed() {
  // Unscaled time keeps taps and the glide working while the game's time scale is zero.
  pressTime_ = platform::Time::unscaledTime();
  pressDragged_ = platform::Input::touchCount() > 1;
}

void PanZoom::TapDragged() { pressDragged_ = true; }

void PanZoom::TapReleased() {
  const float now = platform::Time::unscaledTime();
  if (pressDragged_ || pressTime_ < 0 || now - pressTime_ > TapSeconds) return;
  const Vector3 at = platform::Input::mousePosition();
  const bool second = now - lastTapTime_ <= DoubleTapSeconds &&
                      glm::distance(at, lastTapAt_) <= platform::Input::MillimetresToPixels(DoubleTapMillimetres);
  if (second) {
    StartDoubleTapZoom(at);
    lastTapTime_ = -1000;  // a third tap starts a new pair
    return;
  }
  lastTapTime_ = now;
  lastTapAt_ = at;
}

void PanZoom::StartDoubleTapZoom(const Vector3& at) {
  if (!_cam) return;
  const bool fullyIn = _cam->fieldOfView <= zoomOutMin + 0.01f;
  glideFocus_ = at;
  // Stored as a logarithm so that the frames' partial scales, multiplied together, give exactly
  // the whole zoom.
  glideLogScale_ = std::log(fullyIn ? 1 / DoubleTapViewScale : DoubleTapViewScale);
  glideSecondsLeft_ = AccessibilityPrefs::GlideSeconds(glideLogScale_, DoubleTapGlideSeconds);
}

void PanZoom::GlideZoom() {
  if (glideSecondsLeft_ <= 0) return;
  const float dt = platform::Time::unscaledDeltaTime();
  // With 0.25 s left, a 0.05 s frame takes a fifth of the remaining logarithm and leaves four
  // fifths for 0.2 s, an even rate. The last frame takes all that remains, so a long frame cannot
  // overshoot.
  const float share = dt >= glideSecondsLeft_ ? 1.0f : dt / glideSecondsLeft_;
  ZoomAbout(glideFocus_, glideFocus_, std::exp(glideLogScale_ * share));
  glideLogScale_ *= 1 - share;
  glideSecondsLeft_ -= dt;
}
