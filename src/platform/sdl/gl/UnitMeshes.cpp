#include "platform/sdl/gl/UnitMeshes.h"

#include <cmath>
#include <limits>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {

constexpr int kRoundSegments = UnitMeshes::kRoundSegments;

// Appends a triangle of existing vertices, turned so that it winds counter-
// clockwise about the mean of its vertex normals.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto& v = mesh.vertices;
  const Vector3 facing = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
  const Vector3 normal = v[a].normal + v[b].normal + v[c].normal;
  if (glm::dot(facing, normal) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

std::uint32_t AddVertex(MeshData& mesh, Vector3 position, Vector3 normal, float shade = 1) {
  mesh.vertices.push_back({position, glm::normalize(normal), shade});
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// The last segment's end is the first one's start to the bit, so a baked mesh
// shares the vertices of the seam.
Vector3 OnCircle(int segment, float radius, float y, int segments = kRoundSegments) {
  const float angle = glm::two_pi<float>() * static_cast<float>(segment % segments) / static_cast<float>(segments);
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A flat disc facing `normalY` (+1 up, -1 down) at height y, as rings of
// (radius, shade) from the rim inwards; the last ring closes on the centre.
void AddDisc(MeshData& mesh, float y, float normalY, const std::vector<std::pair<float, float>>& rings,
             int segments = kRoundSegments) {
  const Vector3 normal(0, normalY, 0);
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const auto [outer, shade] = rings[r];
    const float inner = r + 1 < rings.size() ? rings[r + 1].first : 0.0f;
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      AddVertex(mesh, OnCircle(s, outer, y, segments), normal, shade);
      AddVertex(mesh, OnCircle(s, inner, y, segments), normal, shade);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t o0 = first + 2 * s, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
      AddTriangle(mesh, o0, o1, i0);
      if (inner > 0) AddTriangle(mesh, i0, o1, i1);
    }
  }
}

void AddTube(MeshData& mesh, float radius, int segments = kRoundSegments) {
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const Vector3 rim = OnCircle(s, radius, 0, segments);
    AddVertex(mesh, rim + Vector3(0, -0.5f, 0), rim);
    AddVertex(mesh, rim + Vector3(0, 0.5f, 0), rim);
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    const std::uint32_t b0 = first + 2 * s, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    AddTriangle(mesh, b0, t0, b1);
    AddTriangle(mesh, b1, t0, t1);
  }
}

}  // namespace

MeshData UnitMeshes::Build(Shape::Kind kind) {
  switch (kind) {
    case Shape::Kind::Box: return Box();
    case Shape::Kind::Cylinder: return Cylinder();
    case Shape::Kind::Sphere: return Sphere();
    case Shape::Kind::Cone: return Cone();
    case Shape::Kind::Wheel: return Wheel();
  }
  return Box();
}

MeshData UnitMeshes::Box() {
  MeshData mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vector3 normal(0), u(0), v(0);
      normal[axis] = side;
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const Vector3 center = normal * 0.5f;
      const std::uint32_t a = AddVertex(mesh, center - u - v, normal);
      const std::uint32_t b = AddVertex(mesh, center + u - v, normal);
      const std::uint32_t c = AddVertex(mesh, center + u + v, normal);
      const std::uint32_t d = AddVertex(mesh, center - u + v, normal);
      AddTriangle(mesh, a, b, c);
      AddTriangle(mesh, a, c, d);
    }
  }
  return mesh;
}

namespace {

MeshData CylinderWith(int segments) {
  MeshData mesh;
  AddTube(mesh, 0.5f, segments);
  AddDisc(mesh, 0.5f, 1, {{0.5f, 1.0f}}, segments);
  AddDisc(mesh, -0.5f, -1, {{0.5f, 1.0f}}, segments);
  return mesh;
}

MeshData SphereWith(int rings, int segments) {
  MeshData mesh;
  for (int ring = 0; ring <= rings; ++ring) {
    const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const Vector3 direction = OnCircle(s, std::sin(polar), std::cos(polar), segments);
      AddVertex(mesh, direction * 0.5f, direction);
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = ring * stride + s, b = a + 1, c = a + stride, d = c + 1;
      if (ring > 0) AddTriangle(mesh, a, c, b);
      if (ring + 1 < static_cast<std::uint32_t>(rings)) AddTriangle(mesh, b, c, d);
    }
  return mesh;
}

}  // namespace

Matrix4 UnitMeshes::ToObject(const Shape& shape, const Vector3& grow) {
  return glm::translate(Matrix4(1), shape.center) * glm::mat4_cast(shape.rotation) *
         glm::scale(Matrix4(1), shape.size + grow);
}

void UnitMeshes::BoxOf(const Shape& shape, Vector3& low, Vector3& high) {
  const Matrix4 toObject = ToObject(shape);
  low = Vector3(std::numeric_limits<float>::max());
  high = Vector3(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
    const Vector3 point(toObject * Vector4(unit, 1));
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
}

MeshData UnitMeshes::Cylinder() { return CylinderWith(kRoundSegments); }

MeshData UnitMeshes::Sphere() { return SphereWith(12, kRoundSegments); }

// At the size a far wheel is, these keep their outline to a fraction of a pixel.
MeshData UnitMeshes::FarSphere() { return SphereWith(6, 12); }

MeshData UnitMeshes::FarCylinder() { return CylinderWith(16); }

MeshData UnitMeshes::Far(Shape::Kind kind) {
  switch (kind) {
    case Shape::Kind::Wheel: return FarWheel();
    case Shape::Kind::Sphere: return FarSphere();
    case Shape::Kind::Cylinder: return FarCylinder();
    default: return Build(kind);
  }
}

namespace {

MeshData ConeWith(int segments) {
  MeshData mesh;
  // Side normals lean up by the slope of a cone 1 high with radius 0.5.
  for (int s = 0; s < segments; ++s) {
    const Vector3 rim0 = OnCircle(s, 0.5f, -0.5f, segments), rim1 = OnCircle(s + 1, 0.5f, -0.5f, segments);
    const Vector3 mid = OnCircle(s, 1, 0, segments) + OnCircle(s + 1, 1, 0, segments);
    auto slopeNormal = [](Vector3 out) { return glm::normalize(Vector3(out.x, 0, out.z)) + Vector3(0, 0.5f, 0); };
    const std::uint32_t a = AddVertex(mesh, rim0, slopeNormal(rim0));
    const std::uint32_t b = AddVertex(mesh, rim1, slopeNormal(rim1));
    const std::uint32_t apex = AddVertex(mesh, {0, 0.5f, 0}, slopeNormal(mid));
    AddTriangle(mesh, a, b, apex);
  }
  AddDisc(mesh, -0.5f, -1, {{0.5f, 1.0f}}, segments);
  return mesh;
}

// A wheel with `segments` sides; `sides` are the rings of each face (see AddDisc).
MeshData WheelWith(int segments, const std::vector<std::pair<float, float>>& sides) {
  MeshData mesh;
  AddTube(mesh, 0.5f, segments);
  AddDisc(mesh, 0.5f, 1, sides, segments);
  AddDisc(mesh, -0.5f, -1, sides, segments);
  // Stand the y-axis cylinder on its side: y becomes x (a proper rotation, so winding holds).
  for (MeshVertex& vertex : mesh.vertices) {
    vertex.position = {vertex.position.y, -vertex.position.x, vertex.position.z};
    vertex.normal = {vertex.normal.y, -vertex.normal.x, vertex.normal.z};
  }
  return mesh;
}

}  // namespace

MeshData UnitMeshes::Cone() { return ConeWith(kRoundSegments); }

MeshData UnitMeshes::Wheel() { return WheelWith(kRoundSegments, {{0.5f, 1.0f}, {0.34f, 0.55f}, {0.12f, 0.8f}}); }

// A few pixels across, the hub's rings merge: one mid shade over a coarse disc.
MeshData UnitMeshes::FarWheel() { return WheelWith(kFarWheelSegments, {{0.5f, 1.0f}, {0.36f, 0.62f}}); }

int UnitMeshes::DistantSegments(float diameterPixels) {
  for (const int segments : kDistantSideCounts)
    if (diameterPixels / 2 * (1 - std::cos(glm::pi<float>() / static_cast<float>(segments))) <= kDistantStrayPixels)
      return segments;
  return kDistantSideCounts.back();
}

MeshData UnitMeshes::Distant(Shape::Kind kind, int segments) {
  switch (kind) {
    case Shape::Kind::Wheel: {
      // Shaded from the rim inwards, a fan is on the whole as dark as the far
      // wheel's face with its hub ring when its centre takes three times the far
      // face's mean shade less two rims' (the mean of a fan is a third centre,
      // two thirds rim).
      constexpr float kHub = 0.36f / 0.5f;
      constexpr float kFarMeanShade = 1.0f * (1 - kHub * kHub) + 0.62f * kHub * kHub;
      MeshData mesh = WheelWith(segments, {{0.5f, 1.0f}});
      for (MeshVertex& vertex : mesh.vertices)
        if (vertex.position.y == 0 && vertex.position.z == 0) vertex.shade = 3 * kFarMeanShade - 2;
      return mesh;
    }
    case Shape::Kind::Sphere: return SphereWith(segments / 2, segments);
    case Shape::Kind::Cylinder: return CylinderWith(segments);
    case Shape::Kind::Cone: return ConeWith(segments);
    default: return Build(kind);
  }
}

}  // namespace platform
