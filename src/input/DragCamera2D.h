#pragma once
// Sits on the camera rig and moves it over the x-z ground plane: a one-finger
// drag pans the rig so that the ground under the finger stays under it, a
// release while moving flings the view on until it glides to a stop, and the
// pan is clamped to a rectangle whose edges follow the camera's field of view
// (the pinch zoom); centring moves and a reset move tween it.
// The "y" limits bound the rig's world z; its y is never clamped.
// Hears the pointer only through the touch hub (OnMouseDown, OnMouseUp, OnDragStart).
#include <cstdint>
#include <functional>
#include <string>

#include "generic/GenericSingletonClass.h"
#include "platform/scene/Camera.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/core/Ref.h"
#include "platform/ui/Scrollbar.h"

class DragCamera2D : public Generic::GenericSingletonClass<DragCamera2D> {
 public:
  // World y of every tween target.
  static constexpr float CAMERA_Y_POSITION = 0.0f;
  // A pan step needs the pointer this far (screen millimetres, on one axis) from the press point.
  static constexpr float DeadZoneMillimetres = 3.0f;
  // A release counts as a fling only if the pointer was still moving this recently.
  static constexpr int FlingFreshFrames = 3;
  // A fling stops once the ground glides slower than this many pixels a second.
  static constexpr float FlingStopPixelsPerSecond = 12.0f;
  // Physics reach of the press ray, world units.
  static constexpr float PressRayLength = 1000.0f;

  platform::Ref<platform::Camera> cam;  // whose field of view picks the limits; the main camera if empty
  // Camera Movement
  bool dragEnabled = true;    // Allow the Camera to be dragged.
  // Speed the camera moves when dragged (negative: the town follows the finger), at a
  // 90 degree field of view and scaled by the zoom. Used only for pointers whose ray
  // misses the ground; everywhere else the ground point under the finger is tracked.
  float dragSpeed = -0.06f;
  float flingDeceleration = 4.0f;  // per second: a fling's speed falls to 1/e in 1/flingDeceleration s
  platform::Vector3 distance{0, 0, 0};  // offset of a centring target (x and z); (30, 0, 10) from Start

 private:
  platform::RaycastHit hit3d;

 public:
  // FOV Limit
  float maxFov = 0;
  float minFov = 0;
  // X Limit: the current ones are recomputed every frame from the field of view.
  float min_xLimit = 0;
  float max_xLimit = 0;
  float min_xLimit_AtMaxFOV = 0;
  float max_xLimit_AtMaxFOV = 0;
  float min_xLimit_AtMinFOV = 0;
  float max_xLimit_AtMinFOV = 0;
  // Y Limit (the rig's world z)
  float min_yLimit = 0;
  float max_yLimit = 0;
  float min_yLimit_AtMaxFOV = 0;
  float max_yLimit_AtMaxFOV = 0;
  float min_yLimit_AtMinFOV = 0;
  float max_yLimit_AtMinFOV = 0;
  // ScrollUI: authored, not read.
  platform::Ref<platform::Scrollbar> _scrollBar;

 private:
  platform::Vector3 startPosition{0, 0, 0};  // pointer at the last press
  platform::Vector3 endPosition{0, 0, 0};    // pointer at the last release
  std::string lastHitObject;                 // tag of what the press ray hit; "" after a release
  platform::Vector3 cameraPosition{0, 0, 0}; // pan target: where the last pan step put the rig
  platform::Vector3 cameraDifference{0, 0, 0};
  platform::Vector3 cameraTargetPosition{0, 0, 0};
  bool leftDeadZone = false;             // this gesture has panned
  platform::Vector3 panVelocity{0, 0, 0};  // world units a second, smoothed over the last steps
  std::int64_t lastPanFrame = -1000;
  platform::Vector3 flingVelocity{0, 0, 0};

 public:
  platform::Vector3 cameraRotation{0, 0, 0};  // Euler degrees turning a screen drag into a world direction
  platform::Vector3 mouselastPosition{-9999, -9999, 0};  // pointer at the previous pan step, press or release

  void Start() override;
  void Update() override;

  void MouseDownDetected();
  void MouseUpDetected();
  void DragStartDetected();
  void panControl();
  void SetCurrentClampLimit();

  // Tweens the rig's world position to the point plus `distance` (x and z), at y 0,
  // over `time` seconds; each bool clamps its axis to the current limits. Cancels any
  // tween running on the rig first, so only the last centring's callBack runs.
  void MoveCameraForCenter(platform::Vector3 objPosi, std::function<void()> callBack, float time,
                           bool isNeedToChangeZ, bool isNeedToChangeX);
  // The same without the `distance` offset.
  void MoveCameraForCenterWithoutOffset(platform::Vector3 objPosi, std::function<void()> callBack, float time,
                                        bool isNeedToChangeZ, bool isNeedToChangeX);
  // Tweens the rig over 5 s to its own world x, y 0 and z at min_yLimit_AtMaxFOV.
  void DoReset();

  // The ground point (y = 0) seen at a screen point; false if its ray misses the ground.
  bool GroundUnder(const platform::Vector3& screenPoint, platform::Vector3& ground) const;
  // Moves the rig, within the current limits, so that `ground` is seen at the
  // screen point again: keeps the zoom's focus still while the view changes.
  void KeepGroundUnder(const platform::Vector3& screenPoint, const platform::Vector3& ground);
  bool flinging() const { return flingVelocity != platform::Vector3(0); }

  // Read-only views of the gesture state, for tools and tests.
  const std::string& LastHitObject() const { return lastHitObject; }
  const platform::Vector3& PanTarget() const { return cameraPosition; }

  static void DescribeFields(platform::FieldList<DragCamera2D>& fields);

 private:
  void MoveRigTo(float x, float z, float time, bool clampZ, bool clampX, std::function<void()> callBack);
  platform::Vector3 PanStep(const platform::Vector3& from, const platform::Vector3& to) const;
  platform::Vector3 FallbackPanStep(const platform::Vector3& from, const platform::Vector3& to) const;
  void PlaceRig(const platform::Vector3& target);
  void TrackVelocity(const platform::Vector3& moved);
  void Glide();
  float GroundUnitsPerPixel() const;
  bool OutsideDeadZone(const platform::Vector3& pointer) const;
  static float Clamp(float value, float low, float high);
};
