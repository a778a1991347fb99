/*
 * Plays an object's entry animation on every enable. Awake records the resting pose and opacities
 * that later steps return to, so it has to run before OnEnable. OnEnable sets the start scale and
 * picks the wait: a delayed call, a countdown in Update, or none. Each route ends in
 * AnimateAAfterTimeDelay, which slides, scales or, under reduce motion, calls FadeInPlace.
 */
#include "hud/AnimateMe.h"

#include "generic/AccessibilityPrefs.h"
#include "platform/core/math/Ease.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

// AnimationType::None records nothing, so originalPos() stays at zero for it.
void AnimateMe::AwakePose() {
  if (IsSlide()) {
    OriginalPos = transform().position();
  } else if (animationType == AnimationType::Scale) {
    OriginalPos = transform().position();
    OriginalScale = transform().localScale();
  }
}

void AnimateMe::OnEnable() {
  if (animationType == AnimationType::Scale) SetScaleStartPose();
  const float delay = platform::Random::Range(DelayRange.x, DelayRange.y);
  if (IsDelayOnTimeScale) {
    platform::Tween::DelayedCall(*this, delay, [this] { AnimateAAfterTimeDelay(); });
  } else {
    // IsDelay waits in real time, like the animation itself: an entry animation of
    // the interface must also play while the game is paused. Update counts it down.
    timerWait = IsDelay ? delay : 0;
    // With a wait pending this returns at once, and Update calls it again when the time is up.
    Animate();
  }
  // The image fade begins on enable and does not wait for the delay.
  if (IsFadeToo) FadeImageIn();
}

void AnimateMe::Update() {
  if (timerWait <= 0) return;
  timerWait -= platform::Time::unscaledDeltaTime();
  if (timerWait > 0) return;
  // The last frame usually overshoots below zero; storing 0 lets pendingWait() report that no wait
  // is left.
  timerWait = 0;
  Animate();
}

void AnimateMe::OnDisable() {
  if (animationType == AnimationType::Scale) SetScaleStartPose();
  // A wait cut short by disabling is dropped, not resumed; the next enable draws a new delay.
  timerWait = 0;
}

void AnimateMe::Animate() {
  if (timerWait > 0) return;
  AnimateAAfterTimeDelay();
}

void AnimateMe::AnimateAAfterTimeDelay() {
  if (MotionReduced()) {
    FadeInPlace();
  } else if (IsSlide()) {
    // The jump to the start happens only now, so during a delay a sliding object stays where it
    // was. Resting at x = 3, a slide from the left starts at -7 and returns to 3.
    transform().SetPosition(SlideStartPosition());
    platform::Tween::MoveTo(gameObject(), OriginalPos, AnimationSeconds).SetIgnoreTimeScale();
  } else if (animationType == AnimationType::Scale) {
    platform::Tween::ScaleTo(gameObject(), OriginalScale, AnimationSeconds)
        .SetIgnoreTimeScale()
        .SetEase(IsBounceEffect ? platform::Ease::OutBounce : platform::Ease::Linear);
  }
}

bool AnimateMe::IsSlide() const {
  switch (animationType) {
    case AnimationType::FromLeftPosition:
    case AnimationType::FromRightPosition:
    case AnimationType::FromTopPosition:
    case AnimationType::FromBottomPosition:
      return true;
    default:
      return false;
  }
}

platform::Vector3 AnimateMe::SlideStartPosition() const {
  platform::Vector3 start = OriginalPos;
  switch (animationType) {
    case AnimationType::FromLeftPosition: start.x -= SideOffset; break;
    case AnimationType::FromRightPosition: start.x += SideOffset; break;
    case AnimationType::FromTopPosition: start.y += VerticalOffset; break;
    case AnimationType::FromBottomPosition: start.y -= VerticalOffset; break;
    default: break;
  }
  return start;
}

void AnimateMe::SetScaleStartPose() {
  // OriginalScale begins with z 0, so a z this small is taken as not yet recorded, as when
  // animationType became Scale after Awake.
  if (OriginalScale.z <= 0.01f) OriginalScale = transform().localScale();
  if (MotionReduced()) {
    platform::Tween::CancelAll(gameObject());  // a pop begun before the setting changed
    transform().SetLocalScale(OriginalScale);
    // The object already has its full size here, so it is made transparent until FadeInPlace
    // raises the opacities, possibly after a delay.
    ForEachGraphic(transform(), [](platform::Graphic& graphic) { graphic.color.a = 0; });
    return;
  }
  // A resting scale of (1, 1, 1) starts at (5, 5, 5) when reversed, otherwise at (0, 0, 1).
  transform().SetLocalScale(IsReverseScale ? OriginalScale * ReverseScaleFactor : platform::Vector3(0, 0, 1));
}

bool AnimateMe::MotionReduced() { return AccessibilityPrefs::IsOn(AccessibilityPrefs::reduceMotion); }

void AnimateMe::Awake() {
  AwakePose();
  // Stored in visiting order: FadeInPlace finds each opacity by its position in this list, so both
  // walks must visit alike.
  ForEachGraphic(transform(), [this](platform::Graphic& graphic) { restingAlphas_.push_back(graphic.color.a); });
}

// Every graphic of the object and its children, in a fixed order; a child with
// an entry animation of its own fades by itself.
void AnimateMe::ForEachGraphic(platform::Transform& root, const std::function<void(platform::Graphic&)>& visit) {
  if (auto* graphic = root.gameObject().GetComponent<platform::Graphic>()) visit(*graphic);
  // Skipping such a child skips everything below it too.
  for (platform::Transform* child : root.children())
    if (!child->gameObject().GetComponent<AnimateMe>()) ForEachGraphic(*child, visit);
}

// The object stays where it rests and only its opacity changes.
void AnimateMe::FadeInPlace() {
  // A slide or pop still running would go on moving the object after its pose is restored.
  platform::Tween::CancelAll(gameObject());
  if (IsSlide()) transform().SetPosition(OriginalPos);
  if (animationType == AnimationType::Scale) transform().SetLocalScale(OriginalScale);
  std::size_t index = 0;
  ForEachGraphic(transform(), [this, &index](platform::Graphic& graphic) {
    // Graphics beyond the recorded list, such as ones added since Awake, fade to full opacity.
    const float resting = index < restingAlphas_.size() ? restingAlphas_[index] : 1.0f;
    ++index;
    platform::Color target = graphic.color;
    target.a = resting;
    graphic.color.a = 0;
    platform::Tween::ColorTo(
        graphic, [&graphic] { return graphic.color; }, [&graphic](const platform::Color& c) { graphic.color = c; },
        target, AnimationSeconds)
        .SetIgnoreTimeScale();
  });
}

// Ends at full opacity whatever alpha the image had. Without SetIgnoreTimeScale this fade runs in
// game time, unlike the other tweens here.
void AnimateMe::FadeImageIn() {
  platform::Image* image = GetComponent<platform::Image>();
  if (!image) return;
  platform::Color start = image->color;
  start.a = 0;
  image->color = start;
  platform::Color opaque = start;
  opaque.a = 1;
  platform::Tween::ColorTo(
      *image, [image] { return image->color; }, [image](const platform::Color& c) { image->color = c; }, opaque,
      FadeSeconds);
}
