#pragma once
// A handle to one running tween or delayed call, returned by TweenService so that
// the caller can shape it right after creating it:
//   Tween::MoveTo(icon, target, 1.0f).OnComplete([&] { ... });
//   Tween::ScaleTo(object, scale, 0.3f).SetEase(Ease::OutBounce).SetIgnoreTimeScale();
// A handle does not own its tween; once the tween has completed, been cancelled or
// lost its owner, every call on the handle is ignored (IsActive() is false).
// A handle must not outlive the service that made it.
#include <cstdint>
#include <functional>

#include "platform/core/math/Ease.h"

namespace platform {

class TweenService;

using TweenId = std::uint64_t;  // unique for the life of the service; 0 is no tween

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenService& service, TweenId id) : service_(&service), id_(id) {}

  // Easing of the value tweens (ignored by delayed calls). New tweens ease linearly.
  TweenHandle& SetEase(Ease ease);
  // true: runs on real time and plays on while the time scale is 0.
  // false (the default): runs on game time and stands still while the time scale is 0.
  TweenHandle& SetIgnoreTimeScale(bool ignore = true);
  // Runs once, in the Animation phase of the frame in which the tween reaches its
  // target (after the final value is applied). Never runs for a cancelled tween or
  // one whose owner was destroyed. Replaces an earlier completion action.
  TweenHandle& OnComplete(std::function<void()> action);

  // Still waiting or running.
  bool IsActive() const;
  // Stops the tween where it stands; its completion action does not run.
  void Cancel();

  TweenId id() const { return id_; }

 private:
  TweenService* service_ = nullptr;
  TweenId id_ = 0;
};

}  // namespace platform
