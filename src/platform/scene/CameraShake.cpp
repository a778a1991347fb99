/*
 * Forwards shake requests to the shaker on the main camera, which is looked up anew for each
 * request, so a change of main camera takes effect at once.
 */
#include "platform/scene/CameraShake.h"

#include "platform/scene/Camera.h"
#include "platform/scene/CameraShaker.h"
#include "platform/core/Log.h"

namespace platform {

CameraShaker* CameraShake::MainShaker() {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  // Reusing the shaker already there lets overlapping shakes add up around one rest pose instead
  // of two components writing the same transform.
  if (auto* shaker = camera->GetComponent<CameraShaker>()) return shaker;
  return &camera->gameObject().AddComponent<CameraShaker>();
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  if (CameraShaker* shaker = MainShaker())
    shaker->ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime);
  else
    Log::Debug("camera shake: no main camera to shake");
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                            const Vector3& posInfluence, const Vector3& rotInfluence) {
  if (CameraShaker* shaker = MainShaker())
    shaker->ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, posInfluence, rotInfluence);
  else
    Log::Debug("camera shake: no main camera to shake");
}

}  // namespace platform
