#pragma once
// Tweens and delayed calls bound to scene objects. Required (see
// ServiceLocator.h); the game starts them through Tween.
//
// Every tween belongs to an owner Object and is checked for liveness each frame:
// once the owner has been destroyed (removed at the end of a frame) the tween is
// dropped silently, without its completion action. Tweens are advanced by the
// implementation's FrameSystem in the Animation phase, after every Update.
//
// Time: durations are seconds of game time (Time::deltaTime, frozen while the
// time scale is 0) unless the tween is set to ignore the time scale, when they
// are seconds of real time (Time::unscaledDeltaTime).
//
// Start value: a tween reads its start value when it first advances, in the
// Animation phase of the frame it was created in (or of the next frame when it
// was created during the Animation phase, e.g. from a completion action), and it
// advances by that frame's time already. So a 1 s tween created in an Update
// reaches its target in the 60th frame at 1/60 s.
//
// Several tweens may run on one object at once, even on the same value; they
// advance in creation order, so the newest one writes last.
#include <functional>

#include "platform/core/math/Math.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

class Object;
class GameObject;

class TweenService {
 public:
  using ColorGetter = std::function<Color()>;
  using ColorSetter = std::function<void(const Color&)>;

  virtual ~TweenService() = default;

  // Moves the object's world position to `worldTarget` over `seconds`.
  virtual TweenHandle MoveTo(GameObject& object, const Vector3& worldTarget, float seconds) = 0;
  // Changes the object's local scale to `localTarget` over `seconds`.
  virtual TweenHandle ScaleTo(GameObject& object, const Vector3& localTarget, float seconds) = 0;
  // Tweens a colour the service does not know the owner of (a UI image's colour):
  // `get` is read once at the start, `set` is called every frame with the new value.
  // Both are called only while `owner` is alive (the component or object whose
  // colour it is), so they may capture it by pointer.
  virtual TweenHandle ColorTo(Object& owner, ColorGetter get, ColorSetter set, const Color& target,
                              float seconds) = 0;

  // Runs `action` once after `seconds` (game time, or real time with ignoreTimeScale),
  // in the Animation phase of the frame in which that time has passed. Bound to
  // `owner` (an object or a component): never runs once the owner has been destroyed.
  // A wait on game time does not advance while the time scale is 0.
  virtual TweenHandle DelayedCall(Object& owner, float seconds, std::function<void()> action,
                                  bool ignoreTimeScale = false) = 0;

  // Cancels every tween and delayed call bound to `owner`; for a GameObject also those
  // bound to its components. No completion action runs. Allowed from completion actions.
  virtual void CancelAll(const Object& owner) = 0;
  // True while a tween (a value tween, not a delayed call) of `owner` is waiting or
  // running; for a GameObject also one bound to its components.
  virtual bool IsTweening(const Object& owner) const = 0;

  // Tweens and delayed calls waiting or running, for tests and leak checks.
  virtual std::size_t ActiveCount() const = 0;

  // Used by TweenHandle; ignored for an id that is no longer active.
  virtual bool IsActive(TweenId id) const = 0;
  virtual void Cancel(TweenId id) = 0;
  virtual void SetEase(TweenId id, Ease ease) = 0;
  virtual void SetIgnoreTimeScale(TweenId id, bool ignore) = 0;
  virtual void SetOnComplete(TweenId id, std::function<void()> action) = 0;
};

}  // namespace platform
