#pragma once
// Vector, rotation and colour types of the engine layer (GLM underneath).
// World units are metres; angles in the API are degrees unless a name says radians.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Linear RGBA, each channel 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.14159265358979f;

// The same angle in radians within -pi to pi.
float WrapRadians(float angle);

// Rotation from Euler angles in degrees, applied about z, then x, then y.
Quaternion EulerDegrees(const Vector3& degrees);
// Euler angles in degrees (z, then x, then y order) of a rotation.
Vector3 ToEulerDegrees(const Quaternion& rotation);

}  // namespace platform
