#include "input/DragCamera2D.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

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

void DragCamera2D::Update() {
  SetCurrentClampLimit();
  Glide();
}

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
  leftDeadZone = false;
  flingVelocity = Vector3(0);  // a finger on a gliding view catches it
}

void DragCamera2D::MouseUpDetected() {
  const Vector3 pointer = platform::Input::mousePosition();
  endPosition = pointer;
  lastHitObject.clear();
  mouselastPosition = pointer;
  // A finger that was held still before lifting leaves the view where it is.
  if (leftDeadZone && platform::Time::frameCount() - lastPanFrame <= FlingFreshFrames) flingVelocity = panVelocity;
}

// Two fingers belong to the pinch. A held mouse counts as touch 0, so a mouse drag pans too.
void DragCamera2D::DragStartDetected() {
  if (dragEnabled && platform::Input::touchCount() == 1) panControl();
}

void DragCamera2D::panControl() {
  const Vector3 pointer = platform::Input::mousePosition();
  if (mouselastPosition.x > 0 && OutsideDeadZone(pointer)) {
    // The first step of a gesture starts at the press, so the ground that was
    // pressed comes under the finger and stays there, dead zone or not.
    const Vector3 from = leftDeadZone ? mouselastPosition : startPosition;
    leftDeadZone = true;
    const Vector3 step = PanStep(from, pointer);
    cameraPosition.x = Clamp(cameraPosition.x + step.x, min_xLimit, max_xLimit);
    cameraPosition.y = cameraPosition.y + step.y;
    cameraPosition.z = Clamp(cameraPosition.z + step.z, min_yLimit, max_yLimit);
    // While time stands still (a level complete) the view stays put under the panel.
    if (platform::Time::timeScale() > 0) {
      const Vector3 moved = cameraPosition - transform().localPosition();
      PlaceRig(cameraPosition);
      TrackVelocity(moved);
    }
  }
  mouselastPosition = pointer;
}

bool DragCamera2D::OutsideDeadZone(const Vector3& pointer) const {
  const float deadZone = platform::Input::MillimetresToPixels(DeadZoneMillimetres);
  return std::abs(pointer.x - startPosition.x) > deadZone || std::abs(pointer.y - startPosition.y) > deadZone;
}

// The rig moves by the difference of the two ground points rather than by a
// speed times the pointer's pixels: a fixed speed is right at one zoom and one
// row of the tilted view only, while the ground points keep the pressed spot
// exactly under the finger at every zoom, row and window size.
Vector3 DragCamera2D::PanStep(const Vector3& from, const Vector3& to) const {
  Vector3 groundFrom, groundTo;
  if (GroundUnder(from, groundFrom) && GroundUnder(to, groundTo)) return Vector3(groundFrom.x - groundTo.x, 0, groundFrom.z - groundTo.z);
  return FallbackPanStep(from, to);
}

// Over the horizon there is no ground to hold: pan by dragSpeed, scaled by the zoom.
Vector3 DragCamera2D::FallbackPanStep(const Vector3& from, const Vector3& to) const {
  const float width = platform::Camera::ScreenSize().x;
  const float zoom = cam ? std::tan(glm::radians(cam->fieldOfView) / 2) : 1.0f;
  const float dx = dragSpeed * zoom * ((to.x - from.x) / width) * 10;
  const float dz = dragSpeed * zoom * ((to.y - from.y) / width) * 10;  // over the width too: square pixels
  return platform::EulerDegrees(cameraRotation) * Vector3(dx, 0, dz);
}

bool DragCamera2D::GroundUnder(const Vector3& screenPoint, Vector3& ground) const {
  if (!cam) return false;
  const platform::Ray ray = cam->ScreenPointToRay(screenPoint);
  if (ray.direction.y > -1e-3f) return false;
  ground = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  return true;
}

void DragCamera2D::KeepGroundUnder(const Vector3& screenPoint, const Vector3& ground) {
  SetCurrentClampLimit();
  Vector3 seen;
  if (!GroundUnder(screenPoint, seen)) return;
  Vector3 target = transform().localPosition() + Vector3(ground.x - seen.x, 0, ground.z - seen.z);
  target.x = Clamp(target.x, min_xLimit, max_xLimit);
  target.z = Clamp(target.z, min_yLimit, max_yLimit);
  cameraPosition = target;
  PlaceRig(target);
}

void DragCamera2D::PlaceRig(const Vector3& target) { transform().SetLocalPosition(target); }

void DragCamera2D::TrackVelocity(const Vector3& moved) {
  const float dt = platform::Time::deltaTime();
  if (dt <= 0) return;
  const Vector3 now = moved / dt;
  const bool fresh = platform::Time::frameCount() - lastPanFrame <= FlingFreshFrames;
  panVelocity = fresh ? panVelocity * 0.4f + now * 0.6f : now;  // smooths the jitter of single frames
  lastPanFrame = platform::Time::frameCount();
}

void DragCamera2D::Glide() {
  if (!flinging()) return;
  const float dt = platform::Time::deltaTime();
  if (platform::Tween::IsTweening(gameObject())) flingVelocity = Vector3(0);
  if (!flinging() || dt <= 0) return;
  Vector3 next = transform().localPosition() + flingVelocity * dt;
  const Vector3 held(Clamp(next.x, min_xLimit, max_xLimit), next.y, Clamp(next.z, min_yLimit, max_yLimit));
  if (held.x != next.x) flingVelocity.x = 0;  // a limit stops the glide on its axis
  if (held.z != next.z) flingVelocity.z = 0;
  cameraPosition = held;
  PlaceRig(held);
  flingVelocity *= std::exp(-flingDeceleration * dt);
  const float stopSpeed = FlingStopPixelsPerSecond * GroundUnitsPerPixel();
  if (glm::length(flingVelocity) < stopSpeed) flingVelocity = Vector3(0);
}

float DragCamera2D::GroundUnitsPerPixel() const {
  const platform::Vector2 size = platform::Camera::ScreenSize();
  Vector3 a, b;
  if (!GroundUnder(Vector3(size / 2.0f, 0), a) || !GroundUnder(Vector3(size / 2.0f, 0) + Vector3(1, 0, 0), b))
    return 1e-3f;
  return glm::length(b - a);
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
  flingVelocity = Vector3(0);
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
