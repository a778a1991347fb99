#include "platform/physics/Physics.h"

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/ColliderGrid.h"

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

struct Cast {
  Ray ray;
  bool hitTriggers;
  float bestDistance;
  RaycastHit best;
  bool found = false;
};

void TestEveryCollider(const Scene& scene, Cast& cast) {
  for (const auto& object : scene.objects())
    for (const auto& component : object->components())
      if (auto* collider = dynamic_cast<BoxCollider*>(component.get()); collider && Counts(*collider, cast.hitTriggers))
        TestCollider(*collider, cast.ray, cast.bestDistance, cast.best, cast.found);
}

// The same colliders in the same order as TestEveryCollider, of which only
// those near the ray's course get the exact test.
void TestThroughGrid(Scene& scene, ColliderGrid& grid, Cast& cast) {
  grid.Update(scene);
  for (const int index : grid.Candidates(cast.ray, cast.bestDistance)) {
    BoxCollider* collider = grid.ColliderAt(index);
    if (collider && Counts(*collider, cast.hitTriggers))
      TestCollider(*collider, cast.ray, cast.bestDistance, cast.best, cast.found);
  }
}

// One grid per scene slot of the engine; a grid handed another scene files it anew.
ColliderGrid& GridFor(bool persistent) {
  static ColliderGrid active, kept;
  return persistent ? kept : active;
}

template <class TestScene>
bool CastRay(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers, TestScene&& test) {
  Engine* engine = Engine::Current();
  const float length = glm::length(ray.direction);
  if (!engine || !(length > 0) || !(maxDistance >= 0)) return false;
  Cast cast{Ray{ray.origin, ray.direction / length}, hitTriggers, maxDistance, RaycastHit{}};
  if (engine->hasScene()) test(engine->activeScene(), false, cast);
  test(engine->persistentScene(), true, cast);
  if (cast.found) hit = cast.best;
  return cast.found;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers) {
  return CastRay(ray, hit, maxDistance, hitTriggers,
                 [](Scene& scene, bool persistent, Cast& cast) { TestThroughGrid(scene, GridFor(persistent), cast); });
}

bool Physics::RaycastEveryCollider(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers) {
  return CastRay(ray, hit, maxDistance, hitTriggers,
                 [](Scene& scene, bool, Cast& cast) { TestEveryCollider(scene, cast); });
}

bool Physics::Raycast(const Camera& camera, const Vector3& screenPoint, RaycastHit& hit, float maxDistance,
                      bool hitTriggers) {
  return Raycast(camera.ScreenPointToRay(screenPoint), hit, maxDistance, hitTriggers);
}

}  // namespace platform
