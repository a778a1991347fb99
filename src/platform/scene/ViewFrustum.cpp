/*
 * Turns a camera's view into six planes at construction and tests spheres against them. The planes
 * are not updated afterwards, so a camera that has moved needs a new object.
 */
#include "platform/scene/ViewFrustum.h"

#include "platform/scene/Camera.h"

namespace platform {

ViewFrustum::ViewFrustum(const Camera& camera) {
  // Planes straight from the rows of the view-projection matrix (clip depth -1..1).
  const Matrix4 m = camera.ProjectionMatrix() * camera.ViewMatrix();
  // glm indexes column first, so a row is gathered across all four columns.
  const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const Vector4 unnormalised[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // A unit normal makes the plane equation a true distance, comparable with a radius.
  for (int i = 0; i < 6; ++i) planes_[i] = unnormalised[i] / glm::length(Vector3(unnormalised[i]));
}

bool ViewFrustum::Touches(const Vector3& centre, float radius) const {
  // With radius 2, a centre 1.5 behind a plane still passes; 2.5 behind is rejected.
  for (const Vector4& plane : planes_)
    if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return false;
  return true;
}

}  // namespace platform
