#pragma once
// Vertex data of the unit solids a Shape can be: each fits the box from -0.5 to
// 0.5 on every axis, so a shape's size scales it directly. Cylinders and cones
// stand on the y axis; a wheel is a short cylinder along x whose sides carry a
// darker hub. Triangles wind counter-clockwise about their outward normal.
#include <cstdint>
#include <vector>

#include "platform/core/math/Math.h"
#include "platform/scene/ShapeRenderer.h"

namespace platform {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  float shade = 1;  // multiplies the shape's colour (the wheel's hub is darker)
  // A baked model's own colour and shininess; unit solids take both from the instance.
  Vector3 color{1, 1, 1};
  float gloss = 1;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

class UnitMeshes {
 public:
  static constexpr int kKindCount = 5;
  static constexpr int kFarWheelSegments = 8;
  static MeshData Build(Shape::Kind kind);
  // Places the unit solid of `shape` in its object's space, grown by `grow` along
  // each of its own axes.
  static Matrix4 ToObject(const Shape& shape, const Vector3& grow = Vector3(0));
  // The wheel for far away: few sides, the hub one flat ring.
  static MeshData FarWheel();
  // A round solid for far away, as small as a far wheel: fewer sides.
  static MeshData FarSphere();
  static MeshData FarCylinder();
  // The solid as a far model bakes it: the coarse form of a round one, else the solid itself.
  static MeshData Far(Shape::Kind kind);

 private:
  static MeshData Box();
  static MeshData Cylinder();
  static MeshData Sphere();
  static MeshData Cone();
  static MeshData Wheel();
};

}  // namespace platform
