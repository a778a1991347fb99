#pragma once
// Shakes the camera it sits on. It owns the camera's local offset: the rest pose
// is the local pose that others set (taken at Awake, and again whenever someone
// else moves the camera locally), and every frame the local pose is the rest pose
// plus the sum of the running shakes. A rig above the camera (the drag camera)
// moves freely; once the last shake has faded the rest pose is back exactly.
//
// A shake is one noise curve per axis (roughness = noise frequency, per second)
// under an envelope that rises linearly over fadeInTime and falls linearly over
// fadeOutTime. Shakes run on real time by default, so a shake that began just
// before the game froze time (level complete) still settles.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

namespace platform {

class CameraShaker : public Component {
 public:
  Vector3 defaultPosInfluence{0.15f, 0.15f, 0.15f};  // world units per unit of magnitude
  Vector3 defaultRotInfluence{1, 1, 1};              // degrees per unit of magnitude
  bool ignoreTimeScale = true;                       // false: shakes advance on game time

  static void DescribeFields(FieldList<CameraShaker>& fields);

  // Times in seconds. The offset never exceeds magnitude * influence on any axis.
  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime, const Vector3& posInfluence,
                 const Vector3& rotInfluence);

  std::size_t activeShakeCount() const { return shakes_.size(); }
  // The offset applied this frame: local position (world units) and Euler angles (degrees).
  const Vector3& positionOffset() const { return positionOffset_; }
  const Vector3& rotationOffset() const { return rotationOffset_; }
  const Vector3& restPosition() const { return restPosition_; }
  const Quaternion& restRotation() const { return restRotation_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Shake {
    float magnitude, roughness, fadeInTime, fadeOutTime;
    Vector3 posInfluence, rotInfluence;
    float age = 0;          // seconds since ShakeOnce
    float noiseStart = 0;   // where on the noise curves this shake begins
    std::uint32_t seed = 0;
    float Envelope() const;
    bool Finished() const { return age >= fadeInTime + fadeOutTime; }
  };
  void AdoptOutsideMoves();
  void Advance(float seconds);
  void Apply();

  std::vector<Shake> shakes_;
  std::uint32_t shakesStarted_ = 0;
  Vector3 positionOffset_{0, 0, 0};
  Vector3 rotationOffset_{0, 0, 0};
  Vector3 restPosition_{0, 0, 0};
  Quaternion restRotation_{1, 0, 0, 0};
  Vector3 writtenPosition_{0, 0, 0};
  Quaternion writtenRotation_{1, 0, 0, 0};
};

}  // namespace platform
