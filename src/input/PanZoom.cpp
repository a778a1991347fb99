#include "input/PanZoom.h"

#include <glm/geometric.hpp>

#include "input/TouchScript.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"

void PanZoom::Start() {
  if (!_cam)
    platform::Log::Warning("PanZoom on '" + gameObject().name() + "' has no camera (_cam): it will not zoom");
  TouchScript::Instance().OnMouseDown += TouchScript::TouchEvent(*this, &PanZoom::nMouseDown);
}

void PanZoom::Update() {
  nMouseDown();
  wheelZoom();
}

void PanZoom::nMouseDown() {
  if (platform::Input::touchCount() != 2) return;
  const platform::Touch first = platform::Input::GetTouch(0);
  const platform::Touch second = platform::Input::GetTouch(1);
  const platform::Vector2 firstBefore = first.position - first.deltaPosition;
  const platform::Vector2 secondBefore = second.position - second.deltaPosition;
  const float before = glm::distance(firstBefore, secondBefore);
  const float now = glm::distance(first.position, second.position);
  zoom((now - before) * 0.01f * ZoomSpeed);
}

void PanZoom::zoom(float increment) {
  if (!_cam) return;
  const float wanted = _cam->fieldOfView - increment;
  if (wanted < zoomOutMin) _cam->fieldOfView = zoomOutMin;
  else if (wanted > zoomOutMax) _cam->fieldOfView = zoomOutMax;
  else _cam->fieldOfView = wanted;
}

void PanZoom::wheelZoom() {
  // Only a turned wheel zooms: a still one must not pull an out-of-range view inside.
  const float notches = platform::Input::mouseScrollDelta().y;
  if (notches != 0) zoom(notches * DegreesPerWheelNotch * ZoomSpeed);
}
