#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace platform {

namespace {

struct BoxHit {
  float distance;
  Vector3 localNormal;
};

// Slab test in the box's local space. The line parameter is the same in both
// spaces, so the local entry parameter is the world distance along the unit ray.
bool IntersectLocalBox(const Vector3& origin, const Vector3& direction, const Vector3& boxMin, const Vector3& boxMax,
                       float maxDistance, BoxHit& out) {
  float entry = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int entryAxis = -1;
  float entrySign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(direction[axis]) < 1e-12f) {
      if (origin[axis] < boxMin[axis] || origin[axis] > boxMax[axis]) return false;
      continue;
    }
    const float inverse = 1.0f / direction[axis];
    float near = (boxMin[axis] - origin[axis]) * inverse;
    float far = (boxMax[axis] - origin[axis]) * inverse;
    float sign = -1;  // entering through the min face: its normal points to -axis
    if (near > far) {
      std::swap(near, far);
      sign = 1;
    }
    if (near > entry) {
      entry = near;
      entryAxis = axis;
      entrySign = sign;
    }
    exit = std::min(exit, far);
    if (entry > exit) return false;
  }
  if (entryAxis < 0 || entry < 0 || entry > maxDistance) return false;  // starts inside, or too far
  out.distance = entry;
  out.localNormal = Vector3(0);
  out.localNormal[entryAxis] = entrySign;
  return true;
}

bool Counts(const BoxCollider& collider, bool hitTriggers) {
  if (!collider.enabled() || (collider.isTrigger && !hitTriggers)) return false;
  const GameObject& object = collider.gameObject();
  return !object.destroyRequested() && object.activeInHierarchy();
}

// Tightens `best` when the ray enters this collider's box nearer than `bestDistance`.
void TestCollider(BoxCollider& collider, const Ray& ray, float& bestDistance, RaycastHit& best, bool& found) {
  const Matrix4 toWorld = collider.transform().localToWorldMatrix();
  if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return;  // flattened to nothing
  const Matrix4 toLocal = glm::inverse(toWorld);
  const Vector3 origin(toLocal * Vector4(ray.origin, 1.0f));
  const Vector3 direction(toLocal * Vector4(ray.direction, 0.0f));
  const Vector3 half = glm::abs(collider.size) * 0.5f;
  BoxHit boxHit;
  if (!IntersectLocalBox(origin, direction, collider.center - half, collider.center + half, bestDistance, boxHit))
    return;
  bestDistance = boxHit.distance;
  best.distance = boxHit.distance;
  best.point = ray.origin + ray.direction * boxHit.distance;
  // Normals transform with the inverse transpose.
  best.normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * boxHit.localNormal);
  best.collider = &collider;
  found = true;
}

void TestScene(const Scene& scene, const Ray& ray, bool hitTriggers, float& bestDistance, RaycastHit& best,
               bool& found) {
  for (const auto& object : scene.objects())
    for (const auto& component : object->components())
      if (auto* collider = dynamic_cast<BoxCollider*>(component.get()); collider && Counts(*collider, hitTriggers))
        TestCollider(*collider, ray, bestDistance, best, found);
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers) {
  Engine* engine = Engine::Current();
  const float length = glm::length(ray.direction);
  if (!engine || !(length > 0) || !(maxDistance >= 0)) return false;
  const Ray unit{ray.origin, ray.direction / length};
  float bestDistance = maxDistance;
  RaycastHit best;
  bool found = false;
  if (engine->hasScene()) TestScene(engine->activeScene(), unit, hitTriggers, bestDistance, best, found);
  TestScene(engine->persistentScene(), unit, hitTriggers, bestDistance, best, found);
  if (found) hit = best;
  return found;
}

bool Physics::Raycast(const Camera& camera, const Vector3& screenPoint, RaycastHit& hit, float maxDistance,
                      bool hitTriggers) {
  return Raycast(camera.ScreenPointToRay(screenPoint), hit, maxDistance, hitTriggers);
}

}  // namespace platform
