/*
 * Adds up the running shakes and writes the sum over a rest pose into the local transform. Each
 * update first adopts any pose set from outside, then ages the shakes and sums their offsets, then
 * writes the result and remembers it. That remembered pose is how the next update tells its own
 * writing from someone else's.
 */
#include "platform/scene/CameraShaker.h"

#include <algorithm>

#include "platform/core/math/GradientNoise.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {

// With both fades at 0.5, age 0.25 gives 0.5, age 0.5 gives 1 and age 0.75 gives 0.5. A zero fade
// never reaches its division.
float CameraShaker::Shake::Envelope() const {
  if (age < fadeInTime) return age / fadeInTime;
  const float sinceFull = age - fadeInTime;
  if (sinceFull >= fadeOutTime) return 0;
  return 1 - sinceFull / fadeOutTime;
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, defaultPosInfluence, defaultRotInfluence);
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                             const Vector3& posInfluence, const Vector3& rotInfluence) {
  Shake shake{magnitude, roughness, std::max(fadeInTime, 0.0f), std::max(fadeOutTime, 0.0f), posInfluence,
              rotInfluence};
  // Own seeds rather than the shared random source, so shakes never change the game's draws.
  shake.seed = ++shakesStarted_ * 3u;
  // Starts each shake elsewhere on its curves: the first at 7.81, the second at 15.12.
  shake.noiseStart = static_cast<float>(shakesStarted_) * 7.31f + 0.5f;
  // A shake whose fades are both zero or less is finished at age 0 and is never stored.
  if (!shake.Finished()) shakes_.push_back(shake);
}

void CameraShaker::Awake() {
  restPosition_ = writtenPosition_ = transform().localPosition();
  restRotation_ = writtenRotation_ = transform().localRotation();
}

void CameraShaker::Update() {
  AdoptOutsideMoves();
  Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
  Apply();
}

void CameraShaker::OnDisable() {
  // Must come before Apply, which would otherwise overwrite a move made since the last update with
  // the old rest pose.
  AdoptOutsideMoves();
  shakes_.clear();
  Apply();
}

// A local pose that differs from the one written last frame was set by someone else:
// it becomes the new rest pose rather than being overwritten.
void CameraShaker::AdoptOutsideMoves() {
  if (transform().localPosition() != writtenPosition_) restPosition_ = transform().localPosition();
  if (transform().localRotation() != writtenRotation_) restRotation_ = transform().localRotation();
}

void CameraShaker::Advance(float seconds) {
  positionOffset_ = rotationOffset_ = Vector3(0, 0, 0);
  for (Shake& shake : shakes_) {
    shake.age += seconds;
    if (shake.Finished()) continue;
    const float at = shake.noiseStart + shake.age * shake.roughness;
    // Three consecutive seeds, one per axis. Seeds step by 3 per shake (3, 4, 5, then 6, 7, 8), so
    // shakes do not share a curve.
    const Vector3 wobble(GradientNoise::At(at, shake.seed), GradientNoise::At(at, shake.seed + 1),
                         GradientNoise::At(at, shake.seed + 2));
    const Vector3 amount = wobble * (shake.magnitude * shake.Envelope());
    positionOffset_ += amount * shake.posInfluence;
    rotationOffset_ += amount * shake.rotInfluence;
  }
  std::erase_if(shakes_, [](const Shake& shake) { return shake.Finished(); });
}

void CameraShaker::Apply() {
  if (shakes_.empty()) {
    positionOffset_ = rotationOffset_ = Vector3(0, 0, 0);
    writtenPosition_ = restPosition_;
    writtenRotation_ = restRotation_;
  } else {
    writtenPosition_ = restPosition_ + positionOffset_;
    // Multiplied on the right, so the wobble turns about the camera's own rested axes rather than
    // its parent's.
    writtenRotation_ = restRotation_ * EulerDegrees(rotationOffset_);
  }
  transform().SetLocalPosition(writtenPosition_);
  transform().SetLocalRotation(writtenRotation_);
}

}  // namespace platform
