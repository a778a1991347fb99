/*
 * Animates positions, scales and colours and runs delayed calls from one vector of tweens. Each
 * new tween goes to the back with the next id, so the vector stays sorted and an id can be found
 * by binary search. Tick takes a tween through its start value, its eased value and, at the end,
 * its completion functions. Ending a tween only sets `finished`; erasing waits while `ticking_` is
 * set, because Tick works by index and user code can call back into the system.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

// Absorbs the rounding of summed float frame times, so that 60 frames of 1/60 s end a 1 s tween.
constexpr double kEndTolerance = 1e-6;

Vector4 FromVector(const Vector3& value) { return Vector4(value, 0); }
Vector4 FromColor(const Color& color) { return Vector4(color.r, color.g, color.b, color.a); }
Color ToColor(const Vector4& value) { return Color{value.x, value.y, value.z, value.w}; }

// The GameObject a tween counts for: a component's object, or the owner itself.
Handle GroupOf(const Object& owner) {
  // With this, CancelAll on a GameObject also reaches the tweens owned by its components.
  if (auto* component = dynamic_cast<const Component*>(&owner)) return component->gameObject().handle();
  return owner.handle();
}

std::string OwnerName(const Object& owner) {
  if (auto* object = dynamic_cast<const GameObject*>(&owner)) return object->name();
  if (auto* component = dynamic_cast<const Component*>(&owner)) return component->gameObject().name();
  return "an object";
}

// Authored durations may be wrong; a tween then jumps to its end instead of failing.
float CheckedSeconds(const Object& owner, float seconds) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  Log::Warning("tween on '" + OwnerName(owner) + "' has an invalid duration (" + std::to_string(seconds) +
               " s); it ends at once");
  return 0;
}

}  // namespace

TweenHandle TweenSystem::MoveTo(GameObject& object, const Vector3& worldTarget, float seconds) {
  return HandleOf(Add(object, Kind::Position, seconds, FromVector(worldTarget)));
}

TweenHandle TweenSystem::ScaleTo(GameObject& object, const Vector3& localTarget, float seconds) {
  return HandleOf(Add(object, Kind::Scale, seconds, FromVector(localTarget)));
}

TweenHandle TweenSystem::ColorTo(Object& owner, ColorGetter get, ColorSetter set, const Color& target,
                                 float seconds) {
  Tween& tween = Add(owner, Kind::Color, seconds, FromColor(target));
  tween.color = std::make_unique<ColorAccess>(ColorAccess{std::move(get), std::move(set)});
  return HandleOf(tween);
}

TweenHandle TweenSystem::DelayedCall(Object& owner, float seconds, std::function<void()> action,
                                     bool ignoreTimeScale) {
  Tween& tween = Add(owner, Kind::Delay, seconds, Vector4(0));
  tween.action = std::move(action);
  tween.ignoreTimeScale = ignoreTimeScale;
  return HandleOf(tween);
}

TweenSystem::Tween& TweenSystem::Add(Object& owner, Kind kind, float seconds, const Vector4& target) {
  Tween& tween = tweens_.emplace_back();
  tween.id = nextId_++;
  tween.owner = owner.handle();
  tween.group = GroupOf(owner);
  tween.kind = kind;
  tween.duration = CheckedSeconds(owner, seconds);
  tween.to = target;
  return tween;
}

bool TweenSystem::BelongsTo(const Tween& tween, const Object& owner) {
  // A component matches just the tweens it owns, while a GameObject matches its own and, through
  // `group`, those of its components.
  return tween.owner == owner.handle() || tween.group == owner.handle();
}

void TweenSystem::CancelAll(const Object& owner) {
  for (Tween& tween : tweens_)
    if (BelongsTo(tween, owner)) Drop(tween);
  // Erasing during a tick would shift the indexes Tick and Advance are using; TickScope compacts
  // afterwards instead.
  if (!ticking_) Compact();
}

bool TweenSystem::IsTweening(const Object& owner) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tween) {
    // Delays change no value, so they don't count. The owner check covers an object removed since
    // the last tick, whose tween is not marked finished yet.
    return !tween.finished && tween.kind != Kind::Delay && BelongsTo(tween, owner) && Object::Resolve(tween.owner);
  });
}

std::size_t TweenSystem::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& tween) { return !tween.finished; }));
}

TweenSystem::Tween* TweenSystem::Find(TweenId id) {
  return const_cast<Tween*>(static_cast<const TweenSystem&>(*this).Find(id));
}

const TweenSystem::Tween* TweenSystem::Find(TweenId id) const {
  // Finds the first id not below the wanted one, which may be another tween: with ids 3, 5 and 8,
  // looking for 6 lands on 8 and gives nullptr. A finished tween awaiting Compact counts as gone.
  auto found = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                                [](const Tween& tween, TweenId wanted) { return tween.id < wanted; });
  if (found == tweens_.end() || found->id != id || found->finished) return nullptr;
  return &*found;
}

bool TweenSystem::IsActive(TweenId id) const { return Find(id) != nullptr; }

void TweenSystem::Cancel(TweenId id) {
  if (Tween* tween = Find(id)) Drop(*tween);
  if (!ticking_) Compact();
}

void TweenSystem::SetEase(TweenId id, Ease ease) {
  if (Tween* tween = Find(id)) tween->ease = ease;
}

void TweenSystem::SetIgnoreTimeScale(TweenId id, bool ignore) {
  if (Tween* tween = Find(id)) tween->ignoreTimeScale = ignore;
}

void TweenSystem::SetOnComplete(TweenId id, std::function<void()> action) {
  if (Tween* tween = Find(id)) tween->onComplete = std::move(action);
}

void TweenSystem::Tick() {
  // Compact even when an action throws, so the list stays consistent for the next frame.
  struct TickScope {
    TweenSystem& system;
    explicit TickScope(TweenSystem& s) : system(s) { system.ticking_ = true; }
    ~TickScope() {
      system.ticking_ = false;
      system.Compact();
    }
  } scope(*this);

  const float scaledSeconds = Time::deltaTime();
  const float realSeconds = Time::unscaledDeltaTime();
  // Tweens added by actions during this loop sit past `count` and start next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) Advance(i, scaledSeconds, realSeconds);
}

// Actions, getters and setters are user code that may add tweens (moving tweens_),
// so every step below re-reads tweens_[index] after calling one.
void TweenSystem::Advance(std::size_t index, float scaledSeconds, float realSeconds) {
  if (tweens_[index].finished) return;
  if (!Object::Resolve(tweens_[index].owner)) {
    Drop(tweens_[index]);
    return;
  }
  if (!tweens_[index].started) CaptureStart(index);
  if (tweens_[index].finished) return;

  // Taken only after CaptureStart, whose getter may move `tweens_`, and not used after Apply for
  // the same reason.
  Tween& tween = tweens_[index];
  tween.elapsed += tween.ignoreTimeScale ? realSeconds : scaledSeconds;
  const bool done = tween.elapsed >= static_cast<double>(tween.duration) - kEndTolerance;
  // Testing `done` first keeps a duration of 0 out of the division: 0.016 s elapsed is already
  // past the end. A 0.5 s tween at 0.2 s passes 0.4 to the ease.
  const float fraction = done ? 1.0f : EaseValue(tween.ease, static_cast<float>(tween.elapsed / tween.duration));
  Apply(index, fraction);
  // A setter that cancelled its own tween at the last step also stops the completion functions.
  if (done && !tweens_[index].finished) Complete(index);
}

// Runs at the first step rather than on creation, so a tween starts from wherever the object is by
// then.
void TweenSystem::CaptureStart(std::size_t index) {
  tweens_[index].started = true;
  // Null when a component owns the tween, but Position and Scale tweens come only from MoveTo and
  // ScaleTo, which take a GameObject.
  auto* object = dynamic_cast<GameObject*>(Object::Resolve(tweens_[index].owner));
  switch (tweens_[index].kind) {
    case Kind::Position:
      tweens_[index].from = FromVector(object->transform().position());
      break;
    case Kind::Scale:
      tweens_[index].from = FromVector(object->transform().localScale());
      break;
    case Kind::Color: {
      ColorAccess* access = tweens_[index].color.get();
      // Without a getter the colour starts at the target, so the setter receives the target
      // throughout.
      const Color start = access->get ? access->get() : ToColor(tweens_[index].to);
      tweens_[index].from = FromColor(start);
      break;
    }
    case Kind::Delay:
      break;
  }
}

void TweenSystem::Apply(std::size_t index, float easedFraction) {
  const Tween& tween = tweens_[index];
  if (tween.kind == Kind::Delay) return;
  // At the end the exact target, which from + (to - from) * 1 can miss by rounding.
  const Vector4 value = easedFraction >= 1.0f ? tween.to : tween.from + (tween.to - tween.from) * easedFraction;
  if (tween.kind == Kind::Color) {
    ColorAccess* access = tween.color.get();
    // The setter may move `tweens_` and leave `tween` dangling, hence the return without touching
    // it again.
    if (access->set) access->set(ToColor(value));
    return;
  }
  auto& transform = static_cast<GameObject*>(Object::Resolve(tween.owner))->transform();
  if (tween.kind == Kind::Position)
    transform.SetPosition(Vector3(value));
  else
    transform.SetLocalScale(Vector3(value));
}

void TweenSystem::Complete(std::size_t index) {
  Tween& tween = tweens_[index];
  // Set before the actions run, so inside them the tween is no longer active and cancelling it
  // does nothing.
  tween.finished = true;
  // Moved out: the actions may add tweens, which can move tweens_ under them.
  auto action = std::move(tween.action);
  auto onComplete = std::move(tween.onComplete);
  if (action) action();
  if (onComplete) onComplete();
}

// Only marks the tween: its functions may be running right now (a setter that
// cancels its own tween); Compact() releases them once no user code runs.
void TweenSystem::Drop(Tween& tween) { tween.finished = true; }

void TweenSystem::Compact() {
  // Keeps the order of the remaining tweens, which Find's binary search needs.
  std::erase_if(tweens_, [](const Tween& tween) { return tween.finished; });
}

void TweenSystem::OnSceneUnloading() {
  Engine* engine = Engine::Current();
  // Without an engine this is null and matches no scene, so every tween is dropped.
  Scene* persistent = engine ? &engine->persistentScene() : nullptr;
  for (Tween& tween : tweens_) {
    auto* object = dynamic_cast<GameObject*>(Object::Resolve(tween.group));
    // `object` is also null for an owner that is neither a GameObject nor a component, so its
    // tweens go with any scene.
    if (!object || &object->scene() != persistent) Drop(tween);
  }
  if (!ticking_) Compact();
}

}  // namespace platform
