#include "platform/sdl/gl/ModelBakery.h"

#include <glm/gtc/matrix_transform.hpp>
#include <array>
#include <cstring>
#include <unordered_map>
#include <limits>

namespace platform {

namespace {

Matrix4 ShapeToObject(const Shape& shape) {
  return glm::translate(Matrix4(1), shape.center) * glm::mat4_cast(shape.rotation) * glm::scale(Matrix4(1), shape.size);
}

// The fields that make a shape's look, in order, as raw floats.
std::array<float, 16> FieldsOf(const Shape& shape) {
  return {static_cast<float>(shape.kind), shape.center.x, shape.center.y, shape.center.z,
          shape.size.x, shape.size.y, shape.size.z, shape.rotation.w, shape.rotation.x, shape.rotation.y,
          shape.rotation.z, shape.color.r, shape.color.g, shape.color.b, shape.color.a, shape.shininess};
}

bool SameShapes(const std::vector<Shape>& a, const std::vector<Shape>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FieldsOf(a[i]) != FieldsOf(b[i])) return false;
  return true;
}

std::uint64_t HashOf(const std::vector<Shape>& shapes) {
  std::uint64_t hash = 0xcbf29ce484222325ull ^ shapes.size();
  for (const Shape& shape : shapes)
    for (float field : FieldsOf(shape)) {
      std::uint32_t bits;
      std::memcpy(&bits, &field, sizeof bits);
      hash = (hash ^ bits) * 0x100000001b3ull;
    }
  return hash;
}

// A far model's round solids are as coarse as its wheels: as small on screen.
const MeshData& UnitMesh(Shape::Kind kind, bool farWheel) {
  static const std::array<MeshData, UnitMeshes::kKindCount> near = [] {
    std::array<MeshData, UnitMeshes::kKindCount> meshes;
    for (int kind = 0; kind < UnitMeshes::kKindCount; ++kind) meshes[kind] = UnitMeshes::Build(static_cast<Shape::Kind>(kind));
    return meshes;
  }();
  static const std::array<MeshData, UnitMeshes::kKindCount> far = [] {
    std::array<MeshData, UnitMeshes::kKindCount> meshes;
    for (int kind = 0; kind < UnitMeshes::kKindCount; ++kind) meshes[kind] = UnitMeshes::Far(static_cast<Shape::Kind>(kind));
    return meshes;
  }();
  return (farWheel ? far : near)[static_cast<std::size_t>(kind)];
}

bool Drawable(const Shape& shape) { return static_cast<int>(shape.kind) >= 0 && static_cast<int>(shape.kind) < UnitMeshes::kKindCount; }

}  // namespace

void ModelBakery::BoxAround(const std::vector<Shape>& shapes, Vector3& min, Vector3& max) {
  min = Vector3(std::numeric_limits<float>::max());
  max = Vector3(std::numeric_limits<float>::lowest());
  for (const Shape& shape : shapes) {
    const Matrix4 toObject = ShapeToObject(shape);
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const Vector3 point(toObject * Vector4(unit, 1));
      min = glm::min(min, point);
      max = glm::max(max, point);
    }
  }
}

namespace {

// A mesh being filled in which vertices alike (a disc's centre, a round's seam,
// neighbouring solids' corners) are one: the rasteriser shades each vertex once.
class SharingMesh {
 public:
  void AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    mesh_.indices.insert(mesh_.indices.end(), {IndexOf(a), IndexOf(b), IndexOf(c)});
  }
  MeshData Take() { return std::move(mesh_); }

 private:
  using Key = std::array<float, sizeof(MeshVertex) / sizeof(float)>;
  struct Hash {
    std::size_t operator()(const Key& key) const {
      std::uint64_t hash = 0xcbf29ce484222325ull;
      for (float field : key) {
        std::uint32_t bits;
        std::memcpy(&bits, &field, sizeof bits);
        hash = (hash ^ bits) * 0x100000001b3ull;
      }
      return static_cast<std::size_t>(hash);
    }
  };
  std::uint32_t IndexOf(const MeshVertex& vertex) {
    static_assert(sizeof(Key) == sizeof(MeshVertex));
    Key key;
    std::memcpy(key.data(), &vertex, sizeof key);
    const auto [it, isNew] = indexOf_.emplace(key, static_cast<std::uint32_t>(mesh_.vertices.size()));
    if (isNew) mesh_.vertices.push_back(vertex);
    return it->second;
  }
  MeshData mesh_;
  std::unordered_map<Key, std::uint32_t, Hash> indexOf_;
};

// Calls add(a, b, c, solid) for every triangle of the solids, placed in object space.
template <class Add>
void ForEachPlacedTriangle(const std::vector<Shape>& shapes, bool farWheels, Add add) {
  for (std::size_t solid = 0; solid < shapes.size(); ++solid) {
    const Shape& shape = shapes[solid];
    if (!Drawable(shape)) continue;
    const Matrix4 toObject = ShapeToObject(shape);
    const glm::mat3 m(toObject);
    // Left unnormalised, the cofactor normal composes with the instance's own
    // cofactor exactly as the unbaked solid's would; the shader normalises.
    const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    const MeshData& unit = UnitMesh(shape.kind, farWheels);
    std::vector<MeshVertex> placed = unit.vertices;
    for (MeshVertex& vertex : placed) {
      vertex.position = Vector3(toObject * Vector4(vertex.position, 1));
      vertex.normal = cofactor * vertex.normal;
      vertex.color = Vector3(shape.color.r, shape.color.g, shape.color.b);
      vertex.gloss = shape.shininess;
    }
    for (std::size_t i = 0; i + 2 < unit.indices.size(); i += 3)
      add(placed[unit.indices[i]], placed[unit.indices[i + 1]], placed[unit.indices[i + 2]], solid);
  }
}

}  // namespace

MeshData ModelBakery::Bake(const std::vector<Shape>& shapes, bool farWheels) {
  SharingMesh baked;
  ForEachPlacedTriangle(shapes, farWheels, [&](const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, std::size_t) {
    baked.AddTriangle(a, b, c);
  });
  return baked.Take();
}

std::array<MeshData, BakedModel::kViews> ModelBakery::BakeViews(const std::vector<Shape>& shapes, bool farWheels,
                                                               const HiddenFaces& hidden) {
  // The whole mesh first; each view then keeps a share of its triangles, and of the
  // vertices those use.
  SharingMesh sharing;
  std::vector<std::uint32_t> seenFrom;  // per triangle, a bit for each view it is kept in
  ForEachPlacedTriangle(shapes, farWheels, [&](const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, std::size_t solid) {
    sharing.AddTriangle(a, b, c);
    std::uint32_t views = 1u << BakedModel::kWhole;
    if (!hidden.Hidden(solid, a.position, b.position, c.position)) {
      views |= 1u << BakedModel::kFromAbove;
      const Vector3 facing = glm::cross(b.position - a.position, c.position - a.position);
      for (int k = 0; k < BakedModel::kBearings; ++k)
        if (!hidden.TurnedAwayFromBearing(facing, 360.0f * static_cast<float>(k) / BakedModel::kBearings, kBearingReachDegrees))
          views |= 1u << BakedModel::FromBearing(k);
    }
    seenFrom.push_back(views);
  });
  MeshData whole = sharing.Take();
  std::array<MeshData, BakedModel::kViews> meshes;
  std::vector<std::uint32_t> local(whole.vertices.size());
  constexpr std::uint32_t kUnused = std::numeric_limits<std::uint32_t>::max();
  for (int view = 0; view < BakedModel::kViews; ++view) {
    MeshData& mesh = meshes[static_cast<std::size_t>(view)];
    std::fill(local.begin(), local.end(), kUnused);
    for (std::size_t triangle = 0; triangle < seenFrom.size(); ++triangle) {
      if (!(seenFrom[triangle] >> view & 1u)) continue;
      for (std::size_t corner = 0; corner < 3; ++corner) {
        const std::uint32_t index = whole.indices[triangle * 3 + corner];
        if (local[index] == kUnused) {
          local[index] = static_cast<std::uint32_t>(mesh.vertices.size());
          mesh.vertices.push_back(whole.vertices[index]);
        }
        mesh.indices.push_back(local[index]);
      }
    }
  }
  return meshes;
}

const MeshData& BakedModel::Mesh(bool farWheels, int view) const {
  const auto at = static_cast<std::size_t>(view);
  return farWheels && !far[kWhole].indices.empty() ? far[at] : near[at];
}

int ModelBakery::ModelFor(const ShapeRenderer& renderer) {
  if (renderer.shapes.size() < 2 || renderer.shapesChangeEachFrame) return kNoModel;
  const std::uint64_t hash = HashOf(renderer.shapes);
  const auto [begin, end] = byHash_.equal_range(hash);
  for (auto it = begin; it != end; ++it)
    if (SameShapes(models_[static_cast<std::size_t>(it->second)].shapes, renderer.shapes)) return it->second;
  if (full() || newModelsLeft_ <= 0) return kNoModel;
  --newModelsLeft_;

  BakedModel model;
  model.shapes = renderer.shapes;
  const HiddenFaces hidden(renderer.shapes, kLowestElevationDegrees);
  for (const Shape& shape : renderer.shapes)
    if (shape.kind == Shape::Kind::Wheel) model.wheelToObject.push_back(ShapeToObject(shape));
  model.near = BakeViews(renderer.shapes, false, hidden);
  if (!model.wheelToObject.empty()) model.far = BakeViews(renderer.shapes, true, hidden);
  BoxAround(renderer.shapes, model.boxMin, model.boxMax);
  models_.push_back(std::move(model));
  const int id = static_cast<int>(models_.size() - 1);
  byHash_.emplace(hash, id);
  return id;
}

void ModelBakery::Clear() {
  models_.clear();
  byHash_.clear();
}

}  // namespace platform
