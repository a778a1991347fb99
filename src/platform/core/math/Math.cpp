/*
 * Wraps angles and converts between Euler degrees and quaternions, using the same y * x * z order
 * both ways.
 */
#include "platform/core/math/Math.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace platform {

float WrapRadians(float angle) {
  angle = std::fmod(angle + kPi, 2 * kPi);
  // fmod keeps the sign of its input, so negative results need a full turn: -4 becomes -0.86, then
  // 5.42, and returns 2.28.
  if (angle < 0) angle += 2 * kPi;
  return angle - kPi;
}

Quaternion EulerDegrees(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  // Applied about z first, then x, then y: q = qy * qx * qz.
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& rotation) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
  Vector3 degrees = glm::degrees(Vector3(x, y, z));
  // Brings negative angles into the 0 to 360 range: -90 becomes 270.
  for (int i = 0; i < 3; ++i)
    if (degrees[i] < 0) degrees[i] += 360.0f;
  return degrees;
}

}  // namespace platform
