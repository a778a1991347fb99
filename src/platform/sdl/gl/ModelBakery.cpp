#include "platform/sdl/gl/ModelBakery.h"

#include <glm/gtc/matrix_transform.hpp>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <limits>

namespace platform {

namespace {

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
    const Matrix4 toObject = UnitMeshes::ToObject(shape);
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const Vector3 point(toObject * Vector4(unit, 1));
      min = glm::min(min, point);
      max = glm::max(max, point);
    }
  }
}

MeshData ModelBakery::Bake(const std::vector<Shape>& shapes, bool farWheels, const HiddenFaces* hidden) {
  MeshData baked;
  // Vertices alike (a disc's centre, a round's seam, neighbouring solids' corners)
  // are one: the rasteriser shades each vertex once.
  std::unordered_map<std::string, std::uint32_t> indexOf;
  auto add = [&](const MeshVertex& vertex) {
    const std::string key(reinterpret_cast<const char*>(&vertex), sizeof vertex);
    const auto [it, isNew] = indexOf.emplace(key, static_cast<std::uint32_t>(baked.vertices.size()));
    if (isNew) baked.vertices.push_back(vertex);
    return it->second;
  };
  for (std::size_t solid = 0; solid < shapes.size(); ++solid) {
    const Shape& shape = shapes[solid];
    if (!Drawable(shape)) continue;
    const Matrix4 toObject = UnitMeshes::ToObject(shape);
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
    for (std::size_t i = 0; i + 2 < unit.indices.size(); i += 3) {
      const MeshVertex &a = placed[unit.indices[i]], &b = placed[unit.indices[i + 1]], &c = placed[unit.indices[i + 2]];
      if (hidden && hidden->Hidden(solid, a.position, b.position, c.position)) continue;
      baked.indices.insert(baked.indices.end(), {add(a), add(b), add(c)});
    }
  }
  return baked;
}

const MeshData& BakedModel::Mesh(bool farWheels, bool fromAbove) const {
  if (farWheels && !far.indices.empty()) return fromAbove ? farFromAbove : far;
  return fromAbove ? nearFromAbove : near;
}

int ModelBakery::ModelFor(const ShapeRenderer& renderer) {
  if (renderer.shapes.size() < 2 || renderer.shapesChangeEachFrame) return kNoModel;
  const std::uint64_t hash = HashOf(renderer.shapes);
  const auto [begin, end] = byHash_.equal_range(hash);
  for (auto it = begin; it != end; ++it)
    if (SameShapes(models_[static_cast<std::size_t>(it->second)].shapes, renderer.shapes)) return it->second;
  if (full() || newModelsLeft_ <= 0) return kNoModel;
  --newModelsLeft_;
  const bool budgeted = bakingBudget_ != std::chrono::microseconds::max();
  if (budgeted && std::chrono::steady_clock::now() - bakingSince_ >= bakingBudget_) newModelsLeft_ = 0;

  BakedModel model;
  model.shapes = renderer.shapes;
  const HiddenFaces hidden(renderer.shapes, kLowestElevationDegrees);
  model.near = Bake(renderer.shapes, false);
  model.nearFromAbove = Bake(renderer.shapes, false, &hidden);
  for (const Shape& shape : renderer.shapes)
    if (shape.kind == Shape::Kind::Wheel) model.wheelToObject.push_back(UnitMeshes::ToObject(shape));
  if (!model.wheelToObject.empty()) {
    model.far = Bake(renderer.shapes, true);
    model.farFromAbove = Bake(renderer.shapes, true, &hidden);
  }
  BoxAround(renderer.shapes, model.boxMin, model.boxMax);
  models_.push_back(std::move(model));
  const int id = static_cast<int>(models_.size() - 1);
  byHash_.emplace(hash, id);
  return id;
}

void ModelBakery::AllowNewModels(int count, std::chrono::microseconds budget) {
  newModelsLeft_ = count;
  bakingSince_ = std::chrono::steady_clock::now();
  bakingBudget_ = budget;
}

void ModelBakery::Clear() {
  models_.clear();
  byHash_.clear();
}

}  // namespace platform
