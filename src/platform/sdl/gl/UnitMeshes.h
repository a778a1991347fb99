#pragma once
// Vertex data of the unit solids a Shape can be: each fits the box from -0.5 to
// 0.5 on every axis, so a shape's size scales it directly. Cylinders and cones
// stand on the y axis; a wheel is a short cylinder along x whose sides carry a
// darker hub. Triangles wind counter-clockwise about their outward normal.
#include <array>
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

// How finely a solid is meshed, by how small it is on screen: near, far (a wheel
// under UnitMeshes::kFarWheelPixels across) or distant (under kDistantWheelPixels).
enum class Detail { Near = 0, Far = 1, Distant = 2 };

class UnitMeshes {
 public:
  static constexpr int kKindCount = 5;
  static constexpr int kRoundSegments = 24;  // sides of a near round solid
  static constexpr int kFarWheelSegments = 8;
  // Below this many pixels across, a wheel's 24 sides and hub rings are lost to the
  // pixel grid and the far wheel looks the same.
  static constexpr float kFarWheelPixels = 14;
  // Below this, the far wheel's hub ring is a few pixels wide and its faces'
  // detail is lost too: a distant model's round solids take as few sides as keep
  // their outlines within kDistantStrayPixels of the circle where it switches (a
  // wheel as large as this: 8), and its boxes leave out the faces that small.
  static constexpr float kDistantWheelPixels = 10;
  // How far a distant round solid's outline may stray inside its circle: as far as
  // the far wheel's 8 sides do at kFarWheelPixels.
  static constexpr float kDistantStrayPixels = 0.55f;
  // A distant box leaves out its faces under this many pixels along both sides (at
  // most a pixel or two of which shows past the solids around them).
  static constexpr float kDistantSmallestFacePixels = 3;
  // The sides a distant round solid may have, fewest first.
  static constexpr std::array<int, 5> kDistantSideCounts = {6, 8, 12, 16, kRoundSegments};
  static MeshData Build(Shape::Kind kind);
  // Places the unit solid of `shape` in its object's space, grown by `grow` along
  // each of its own axes.
  static Matrix4 ToObject(const Shape& shape, const Vector3& grow = Vector3(0));
  // The axis-aligned box that the solid of `shape` fills in its object's space.
  static void BoxOf(const Shape& shape, Vector3& low, Vector3& high);
  // The wheel for far away: few sides, the hub one flat ring.
  static MeshData FarWheel();
  // A round solid for far away, as small as a far wheel: fewer sides.
  static MeshData FarSphere();
  static MeshData FarCylinder();
  // The solid as a far model bakes it: the coarse form of a round one, else the solid itself.
  static MeshData Far(Shape::Kind kind);
  // The fewest sides (of kDistantSideCounts) with which a round solid this many pixels
  // across strays at most kDistantStrayPixels from its circle; 24 for larger ones.
  static int DistantSegments(float diameterPixels);
  // A few pixels across: a round solid of `segments` sides (a sphere of half as many
  // rings), each flat face one fan, a wheel's hub a darker centre instead of a ring
  // of its own; a box as it is.
  static MeshData Distant(Shape::Kind kind, int segments);

 private:
  static MeshData Box();
  static MeshData Cylinder();
  static MeshData Sphere();
  static MeshData Cone();
  static MeshData Wheel();
};

}  // namespace platform
