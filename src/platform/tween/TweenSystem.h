#pragma once
// The engine's TweenService: keeps the tweens and delayed calls and advances them
// as a FrameSystem. The composition root (and a simulation test) wires it as
//   platform::TweenSystem tweens;                  // outlives the Engine
//   platform::ScopedService<platform::TweenService> tweenScope(tweens);
//   platform::SystemRegistration tweensTick = engine.AddSystem(platform::FramePhase::Animation, tweens);
// Main thread only.
//
// Frame behaviour:
// - Tick() advances every tween once, in creation order. A tween completes in the
//   frame in which its elapsed time reaches its duration (within a microsecond, so
//   that sums of float frame times land on it); it then holds its exact target.
// - Completion actions, delayed calls and colour setters may start tweens, cancel
//   tweens or destroy objects. Tweens started during Tick() first advance in the next
//   frame's Tick(); cancelled ones stop at once.
// - OnSceneUnloading drops every tween whose object belongs to the scene being
//   unloaded (it keeps those of objects that survive scene loads), with their
//   actions, so nothing captured by them outlives the scene.
// - A tween keeps running while its object is inactive; it stops with the object's removal.
#include <memory>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenService.h"

namespace platform {

class TweenSystem final : public TweenService, public FrameSystem {
 public:
  TweenSystem() = default;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  TweenHandle MoveTo(GameObject& object, const Vector3& worldTarget, float seconds) override;
  TweenHandle ScaleTo(GameObject& object, const Vector3& localTarget, float seconds) override;
  TweenHandle ColorTo(Object& owner, ColorGetter get, ColorSetter set, const Color& target,
                      float seconds) override;
  TweenHandle DelayedCall(Object& owner, float seconds, std::function<void()> action,
                          bool ignoreTimeScale = false) override;

  void CancelAll(const Object& owner) override;
  bool IsTweening(const Object& owner) const override;
  std::size_t ActiveCount() const override;

  bool IsActive(TweenId id) const override;
  void Cancel(TweenId id) override;
  void SetEase(TweenId id, Ease ease) override;
  void SetIgnoreTimeScale(TweenId id, bool ignore) override;
  void SetOnComplete(TweenId id, std::function<void()> action) override;

  void Tick() override;
  void OnSceneUnloading() override;

 private:
  enum class Kind { Position, Scale, Color, Delay };

  struct ColorAccess {
    ColorGetter get;
    ColorSetter set;
  };

  struct Tween {
    TweenId id = 0;
    Handle owner;  // liveness: the tween dies with it
    Handle group;  // the GameObject it counts for in CancelAll / IsTweening
    Kind kind = Kind::Delay;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    bool started = false;
    bool finished = false;  // completed, cancelled or orphaned; removed by Compact()
    float duration = 0;     // seconds
    double elapsed = 0;     // seconds; double so that many small frame times add up exactly enough
    Vector4 from{0};
    Vector4 to{0};
    std::unique_ptr<ColorAccess> color;  // on the heap: stays put while its functions run
    std::function<void()> action;      // the delayed call's body
    std::function<void()> onComplete;
  };

  Tween& Add(Object& owner, Kind kind, float seconds, const Vector4& target);
  TweenHandle HandleOf(const Tween& tween) { return TweenHandle(*this, tween.id); }
  Tween* Find(TweenId id);
  const Tween* Find(TweenId id) const;
  void Advance(std::size_t index, float scaledSeconds, float realSeconds);
  void CaptureStart(std::size_t index);
  void Apply(std::size_t index, float easedFraction);
  void Complete(std::size_t index);
  static void Drop(Tween& tween);
  static bool BelongsTo(const Tween& tween, const Object& owner);
  void Compact();

  std::vector<Tween> tweens_;  // sorted by id (creation order)
  TweenId nextId_ = 1;
  bool ticking_ = false;
};

}  // namespace platform
