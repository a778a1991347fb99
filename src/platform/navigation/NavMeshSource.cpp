/*
 * Computes the world-space top face of a ground box and tells the NavigationService, if one is
 * installed, that the set of sources changed whenever a source is enabled or disabled.
 */
#include "platform/navigation/NavMeshSource.h"

#include "platform/navigation/NavigationService.h"

namespace platform {

void NavMeshSource::TopFaceCorners(Vector3 (&corners)[4]) const {
  const Matrix4 toWorld = transform().localToWorldMatrix();
  const Vector3 half = size * 0.5f;
  const float xs[4] = {-1, -1, 1, 1};
  const float zs[4] = {-1, 1, 1, -1};
  for (int i = 0; i < 4; ++i) {
    // With size (4, 1, 6) and center 0, corner 0 is (-2, 0.5, -3) before toWorld.
    const Vector3 local = center + Vector3(xs[i] * half.x, half.y, zs[i] * half.z);
    corners[i] = Vector3(toWorld * Vector4(local, 1.0f));
  }
}

void NavMeshSource::OnEnable() {
  if (NavigationService* navigation = ServiceLocator<NavigationService>::TryGet()) navigation->MarkSourcesChanged();
}

void NavMeshSource::OnDisable() {
  if (NavigationService* navigation = ServiceLocator<NavigationService>::TryGet()) navigation->MarkSourcesChanged();
}

}  // namespace platform
