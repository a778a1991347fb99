#pragma once
// A perspective camera looking along its object's forward axis (local +z).
// Screen points are in pixels with x to the right and y upwards, origin at the
// bottom-left of the view; the view size is set by the backend each frame.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;  // UI cameras: one world unit per pixel, origin at the view's bottom-left
  Color backgroundColor{0.55f, 0.78f, 0.95f, 1};
  int depth = 0;  // cameras draw in increasing depth

  static void DescribeFields(FieldList<Camera>& fields);

  // The first active camera on an object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Size of the view in pixels (the window's drawable size; 540 x 960 headless).
  static Vector2 ScreenSize();
  static void SetScreenSize(Vector2 pixels);

  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;
  Ray ScreenPointToRay(const Vector3& screenPoint) const;
  // The world point at screenPoint.z world units in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
  // Pixels (x, y) and distance in front of the camera (z) of a world point.
  Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;

 private:
  static inline Vector2 screenSize_{540, 960};
};

}  // namespace platform
