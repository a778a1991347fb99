#pragma once
// Static access to the installed TweenService, so that game code reads
//   platform::Tween::MoveTo(icon, target, 1.0f).OnComplete(...);
// Required (see ServiceLocator.h): with no service installed every call throws
// std::logic_error. The service is wired as TweenSystem.h shows.
#include "platform/core/ServiceLocator.h"
#include "platform/tween/TweenService.h"

namespace platform {

class Tween {
 public:
  static TweenHandle MoveTo(GameObject& object, const Vector3& worldTarget, float seconds) {
    return Service().MoveTo(object, worldTarget, seconds);
  }
  static TweenHandle ScaleTo(GameObject& object, const Vector3& localTarget, float seconds) {
    return Service().ScaleTo(object, localTarget, seconds);
  }
  static TweenHandle ColorTo(Object& owner, TweenService::ColorGetter get, TweenService::ColorSetter set,
                             const Color& target, float seconds) {
    return Service().ColorTo(owner, std::move(get), std::move(set), target, seconds);
  }
  static TweenHandle DelayedCall(Object& owner, float seconds, std::function<void()> action,
                                 bool ignoreTimeScale = false) {
    return Service().DelayedCall(owner, seconds, std::move(action), ignoreTimeScale);
  }
  static void CancelAll(const Object& owner) { Service().CancelAll(owner); }
  static bool IsTweening(const Object& owner) { return Service().IsTweening(owner); }

  static TweenService& Service() { return ServiceLocator<TweenService>::Get(); }
};

}  // namespace platform
