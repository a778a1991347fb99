/*
 * Finds the main camera and converts between screen pixels and world space. Each conversion goes
 * through normalized device coordinates, where both axes run from -1 to 1 across the view, using
 * the projection times the view matrix or its inverse. The matrices are rebuilt from the transform
 * and the shared screen size on each call, so results follow the latest pose and size. Both sides
 * of the view size must be non-zero, since the conversions divide by them.
 */
#include "platform/scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"

namespace platform {

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine || !engine->hasScene()) return nullptr;
  // The scene's list of cameras, not a walk over every object: a town holds a few
  // cameras among a hundred thousand objects, and taps and culling ask each frame.
  for (Camera* camera : engine->activeScene().FindObjectsOfType<Camera>()) {
    const GameObject& object = camera->gameObject();
    // On an object with several cameras only the one GetComponent returns can qualify; a disabled
    // one is passed over and the search goes on.
    if (object.tag() == "MainCamera" && object.GetComponent<Camera>() == camera && camera->enabled()) return camera;
  }
  return nullptr;
}

Vector2 Camera::ScreenSize() { return screenSize_; }
void Camera::SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }

Matrix4 Camera::ViewMatrix() const {
  const Vector3 eye = transform().position();
  const Quaternion rotation = transform().rotation();
  // Looks along +z with +y up, so the view flips x relative to OpenGL's -z convention.
  return glm::lookAtLH(eye, eye + rotation * Vector3(0, 0, 1), rotation * Vector3(0, 1, 0));
}

Matrix4 Camera::ProjectionMatrix() const {
  const Vector2 size = ScreenSize();
  if (orthographic) return glm::orthoLH(0.0f, size.x, 0.0f, size.y, nearClipPlane, farClipPlane);
  // The field of view is vertical, so width follows from the aspect ratio: 540 x 960 gives 0.5625.
  return glm::perspectiveLH(glm::radians(fieldOfView), size.x / size.y, nearClipPlane, farClipPlane);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
  const Vector2 size = ScreenSize();
  const Matrix4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  // In a view 540 wide, x = 0 maps to -1, 270 to 0 and 540 to 1.
  const float ndcX = screenPoint.x / size.x * 2 - 1;
  const float ndcY = screenPoint.y / size.y * 2 - 1;
  if (orthographic) {
    Vector4 world = inverse * Vector4(ndcX, ndcY, -1, 1);
    return Vector3(world) / world.w + transform().forward() * screenPoint.z;
  }
  const Ray ray = ScreenPointToRay(screenPoint);
  const float cosine = glm::dot(ray.direction, transform().forward());
  // Depth is measured along the forward axis, not along the ray, so an oblique ray must go
  // further: with z = 10 and a cosine of 0.5 it travels 20 units.
  return ray.origin + ray.direction * (screenPoint.z / cosine);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
  const Vector2 size = ScreenSize();
  const Matrix4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  const float ndcX = screenPoint.x / size.x * 2 - 1;
  const float ndcY = screenPoint.y / size.y * 2 - 1;
  Vector4 nearPoint = inverse * Vector4(ndcX, ndcY, -1, 1);
  Vector4 farPoint = inverse * Vector4(ndcX, ndcY, 1, 1);
  // The inverse projection leaves a w other than 1, so divide by it to get a world position.
  const Vector3 from = Vector3(nearPoint) / nearPoint.w;
  const Vector3 to = Vector3(farPoint) / farPoint.w;
  if (orthographic) return Ray{from, glm::normalize(to - from)};
  // Perspective rays start at the eye rather than on the near plane, so hit distances count from
  // the camera.
  return Ray{transform().position(), glm::normalize(to - from)};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
  const Vector2 size = ScreenSize();
  const Vector4 clip = ProjectionMatrix() * ViewMatrix() * Vector4(worldPoint, 1);
  const Vector3 ndc = Vector3(clip) / clip.w;
  // Negative for a point behind the camera. Such a point still gets pixel coordinates, so callers
  // must check z before using them.
  const float distance = glm::dot(worldPoint - transform().position(), transform().forward());
  return Vector3((ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, distance);
}

}  // namespace platform
