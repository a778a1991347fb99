#include "input/DragCamera2D.h"

#include <cmath>

#include "input/TouchScript.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

using platform::Vector3;

void DragCamera2D::Start() {
  distance = Vector3(30, 0, 10);
  if (!cam) cam = platform::Camera::main();
  if (!cam)
    platform::Log::Warning("DragCamera2D on '" + gameObject().name() +
                           "' has no camera and the scene no main camera: the pan limits stay fixed");
  cameraPosition = transform().localPosition();

  TouchScript& hub = TouchScript::Instance();
  hub.OnMouseDown += TouchScript::TouchEvent(*this, &DragCamera2D::MouseDownDetected);
  hub.OnMouseUp += TouchScript::TouchEvent(*this, &DragCamera2D::MouseUpDetected);
  hub.OnDragStart += TouchScript::TouchEvent(*this, &DragCamera2D::DragStartDetected);
}

void DragCamera2D::Update() { SetCurrentClampLimit(); }

void DragCamera2D::SetCurrentClampLimit() {
  if (!cam) return;
  // Equal FOV ends would divide by zero; the min-FOV limits then hold at every zoom.
  const float span = maxFov - minFov;
  const float t = span == 0 ? 0.0f : (cam->fieldOfView - minFov) / span;  // not clamped: extrapolates
  min_xLimit = min_xLimit_AtMinFOV + t * (min_xLimit_AtMaxFOV - min_xLimit_AtMinFOV);
  max_xLimit = max_xLimit_AtMinFOV - t * (max_xLimit_AtMinFOV - max_xLimit_AtMaxFOV);
  min_yLimit = min_yLimit_AtMinFOV + t * (min_yLimit_AtMaxFOV - min_yLimit_AtMinFOV);
  max_yLimit = max_yLimit_AtMinFOV - t * (max_yLimit_AtMinFOV - max_yLimit_AtMaxFOV);
}

void DragCamera2D::MouseDownDetected() {
  const Vector3 pointer = platform::Input::mousePosition();
  startPosition = pointer;
  if (cam && platform::Physics::Raycast(*cam, pointer, hit3d, PressRayLength) && hit3d.gameObject())
    lastHitObject = hit3d.gameObject()->tag();
  cameraPosition = transform().localPosition();  // lag left from the last drag is dropped
  mouselastPosition = pointer;
}

void DragCamera2D::MouseUpDetected() {
  const Vector3 pointer = platform::Input::mousePosition();
  endPosition = pointer;
  lastHitObject.clear();
  mouselastPosition = pointer;
}

// Two fingers belong to the pinch. A held mouse counts as touch 0, so a mouse drag pans too.
void DragCamera2D::DragStartDetected() {
  if (dragEnabled && platform::Input::touchCount() == 1) panControl();
}

void DragCamera2D::panControl() {
  const Vector3 pointer = platform::Input::mousePosition();
  const bool outsideDeadZone = std::abs(pointer.x - startPosition.x) > DeadZonePixels ||
                               std::abs(pointer.y - startPosition.y) > DeadZonePixels;
  if (mouselastPosition.x > 0 && outsideDeadZone) {
    // Both deltas over the width, so a pixel pans the same distance on both axes.
    const float width = platform::Camera::ScreenSize().x;
    const float dx = dragSpeed * ((pointer.x - mouselastPosition.x) / width) * 10;
    const float dz = dragSpeed * ((pointer.y - mouselastPosition.y) / width) * 10;
    const Vector3 step = platform::EulerDegrees(cameraRotation) * Vector3(dx, 0, dz);
    cameraPosition.x = Clamp(cameraPosition.x + step.x, min_xLimit, max_xLimit);
    cameraPosition.y = cameraPosition.y + step.y;
    cameraPosition.z = Clamp(cameraPosition.z + step.z, min_yLimit, max_yLimit);

    const float k = Clamp(platform::Time::deltaTime() * 5, 0, 1);
    const Vector3 rig = transform().localPosition();
    transform().SetLocalPosition(rig + (cameraPosition - rig) * k);
  }
  mouselastPosition = pointer;
}

void DragCamera2D::MoveCameraForCenter(Vector3 objPosi, std::function<void()> callBack, float time,
                                       bool isNeedToChangeZ, bool isNeedToChangeX) {
  MoveRigTo(objPosi.x + distance.x, objPosi.z + distance.z, time, isNeedToChangeZ, isNeedToChangeX,
            std::move(callBack));
}

void DragCamera2D::MoveCameraForCenterWithoutOffset(Vector3 objPosi, std::function<void()> callBack, float time,
                                                    bool isNeedToChangeZ, bool isNeedToChangeX) {
  MoveRigTo(objPosi.x, objPosi.z, time, isNeedToChangeZ, isNeedToChangeX, std::move(callBack));
}

void DragCamera2D::MoveRigTo(float x, float z, float time, bool clampZ, bool clampX,
                             std::function<void()> callBack) {
  // Cancelled tweens skip their completion, so only the latest centring calls back.
  if (platform::Tween::IsTweening(gameObject())) platform::Tween::CancelAll(gameObject());
  SetCurrentClampLimit();
  if (clampX) x = Clamp(x, min_xLimit, max_xLimit);
  if (clampZ) z = Clamp(z, min_yLimit, max_yLimit);
  platform::Tween::MoveTo(gameObject(), Vector3(x, CAMERA_Y_POSITION, z), time)
      .SetEase(platform::Ease::Default)
      .OnComplete([callBack = std::move(callBack)] {
        if (callBack) callBack();
      });
}

void DragCamera2D::DoReset() {
  const float z = min_yLimit_AtMinFOV + (min_yLimit_AtMaxFOV - min_yLimit_AtMinFOV);
  platform::Tween::MoveTo(gameObject(), Vector3(transform().position().x, CAMERA_Y_POSITION, z), 5.0f);
}

float DragCamera2D::Clamp(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}
