#pragma once
// What a physics ray cast hit.
#include "platform/physics/BoxCollider.h"
#include "platform/core/math/Math.h"
#include "platform/core/Ref.h"

namespace platform {

struct RaycastHit {
  Vector3 point{0, 0, 0};   // world position where the ray enters the collider
  Vector3 normal{0, 1, 0};  // unit world normal of the face entered
  float distance = 0;       // world units from the ray's origin
  Ref<BoxCollider> collider;

  // The hit collider's object; nullptr once it has been destroyed.
  GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

}  // namespace platform
