#pragma once
// The entry animation of an interface object, replayed every time the object is
// enabled: it slides in from one side or pops in by scale, optionally after a
// random delay, and optionally fades its image in. With reduce motion on it
// neither slides nor pops: it fades in where it rests.
#include <functional>
#include <vector>

#include "hud/AnimationType.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

namespace platform {
class Graphic;
class Transform;
}  // namespace platform

class AnimateMe : public platform::Component {
 public:
  static constexpr float AnimationSeconds = 0.3f;  // real time: plays while the game is paused
  static constexpr float FadeSeconds = 2.0f;       // game time
  static constexpr float SideOffset = 10.0f;       // world units, for the left and right slides
  static constexpr float VerticalOffset = 15.0f;   // world units, for the top and bottom slides
  static constexpr float ReverseScaleFactor = 5.0f;

  AnimationType animationType = AnimationType::None;
  // A random delay of real time before the animation (see Update).
  bool IsDelay = false;
  // A random delay of game time before the animation; takes precedence over IsDelay.
  bool IsDelayOnTimeScale = false;
  platform::Vector2 DelayRange{0.7f, 0.7f};  // seconds, x the lower bound and y the upper
  bool IsFadeToo = false;
  bool IsReverseScale = false;  // Scale: shrink in from five times the size
  bool IsSelfOffEnabled = false;  // hidden from the inspector; nothing reads it
  bool IsBounceEffect = false;  // Scale: bounce at the end

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // Runs the animation unless an IsDelay wait is pending.
  void Animate();
  // The animation itself: from the start pose back to the resting pose.
  void AnimateAAfterTimeDelay();

  const platform::Vector3& originalPos() const { return OriginalPos; }
  const platform::Vector3& originalScale() const { return OriginalScale; }
  float pendingWait() const { return timerWait; }

  static void DescribeFields(platform::FieldList<AnimateMe>& fields);

 private:
  bool IsSlide() const;
  platform::Vector3 SlideStartPosition() const;
  // Puts a Scale object into its start scale, recording the resting scale first if needed.
  void SetScaleStartPose();
  void FadeImageIn();
  void AwakePose();
  void FadeInPlace();
  static bool MotionReduced();
  static void ForEachGraphic(platform::Transform& root,
                             const std::function<void(platform::Graphic&)>& visit);

  platform::Vector3 OriginalPos{0, 0, 0};    // world position, recorded on creation
  platform::Vector3 OriginalScale{0, 0, 0};  // local scale, recorded on creation (Scale only)
  std::vector<float> restingAlphas_;  // of ForEachGraphic's graphics, recorded on creation
  float timerWait = 0;                       // seconds of real time left in an IsDelay wait
};
