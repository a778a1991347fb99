#pragma once
// Static access to the camera shake, as game code reads it:
//   platform::CameraShake::ShakeOnce(5, 1, 0.5f, 0.5f);
// Shakes the main camera (Camera::main) through its CameraShaker, adding one with
// default influence when the camera has none. Without a main camera nothing happens.
// Any phase before the frame's Updates; a shake asked for in an Update starts then too.
#include "platform/core/math/Math.h"

namespace platform {

class CameraShaker;

class CameraShake {
 public:
  static void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  static void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                        const Vector3& posInfluence, const Vector3& rotInfluence);
  // The main camera's shaker (added when missing), or nullptr without a main camera.
  static CameraShaker* MainShaker();
};

}  // namespace platform
