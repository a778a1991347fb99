#include "platform/sdl/gl/ModelBakery.h"

#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <array>
#include <map>
#include <cstring>
#include <string>
#include <tuple>
#include <unordered_map>
#include <limits>

namespace platform {

namespace {

// A shape is its kind and fifteen floats, with no padding between them: its
// bytes are its look, compared and hashed as they are, frame after frame.
static_assert(sizeof(Shape) == sizeof(Shape::Kind) + 15 * sizeof(float) && sizeof(Shape) % 32 == 0);

bool SameShapes(const std::vector<Shape>& a, const std::vector<Shape>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Shape)) == 0;
}

// Four interleaved FNV-style lanes: a renderer is hashed every frame, and one lane's
// chain of multiplications would wait on itself.
std::uint64_t HashOf(const std::vector<Shape>& shapes) {
  std::uint64_t lanes[4] = {0xcbf29ce484222325ull ^ shapes.size(), 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull,
                            0xc2b2ae3d27d4eb4full};
  const auto* bytes = reinterpret_cast<const unsigned char*>(shapes.data());
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  for (std::size_t at = 0; at < shapes.size() * sizeof(Shape); at += 4 * kWord)
    for (std::size_t lane = 0; lane < 4; ++lane) {
      std::uint64_t word;
      std::memcpy(&word, bytes + at + lane * kWord, kWord);
      lanes[lane] = (lanes[lane] ^ word) * 0x100000001b3ull;
    }
  const std::uint64_t hash = lanes[0] ^ (lanes[1] << 1) ^ (lanes[2] << 2) ^ (lanes[3] << 3);
  return hash ^ (hash >> 29);
}

// A far model's round solids are as coarse as its wheels: as small on screen.
const MeshData& UnitMesh(Shape::Kind kind, bool far) {
  static const auto meshes = [] {
    std::array<std::array<MeshData, UnitMeshes::kKindCount>, 2> byDetail;
    for (int kind = 0; kind < UnitMeshes::kKindCount; ++kind) {
      byDetail[0][kind] = UnitMeshes::Build(static_cast<Shape::Kind>(kind));
      byDetail[1][kind] = UnitMeshes::Far(static_cast<Shape::Kind>(kind));
    }
    return byDetail;
  }();
  return meshes[far ? 1 : 0][static_cast<std::size_t>(kind)];
}

const MeshData& DistantUnitMesh(Shape::Kind kind, int segments) {
  static const auto meshes = [] {
    std::map<std::pair<int, int>, MeshData> bySides;
    for (int kind = 0; kind < UnitMeshes::kKindCount; ++kind)
      for (const int sides : UnitMeshes::kDistantSideCounts)
        bySides[{kind, sides}] = UnitMeshes::Distant(static_cast<Shape::Kind>(kind), sides);
    return bySides;
  }();
  return meshes.at({static_cast<int>(kind), segments});
}

float LargestSide(const Shape& shape) { return std::max({shape.size.x, shape.size.y, shape.size.z}); }

// Pixels a unit spans where a model switches to its distant mesh: once half its
// wheels are under UnitMeshes::kDistantWheelPixels across. 0 without wheels.
float DistantPixelsPerUnit(const std::vector<Shape>& shapes) {
  std::vector<float> wheels;
  for (const Shape& shape : shapes)
    if (shape.kind == Shape::Kind::Wheel) wheels.push_back(LargestSide(shape));
  if (wheels.empty()) return 0;
  const auto half = wheels.begin() + static_cast<std::ptrdiff_t>((wheels.size() - 1) / 2);
  std::nth_element(wheels.begin(), half, wheels.end());
  return UnitMeshes::kDistantWheelPixels / *half;
}

// Whether the face of a box that this half of it belongs to is under
// UnitMeshes::kDistantSmallestFacePixels along both of its sides (a triangle's two
// shorter edges) at this many pixels a unit.
bool TinyFace(const Vector3& a, const Vector3& b, const Vector3& c, float pixelsPerUnit) {
  std::array<float, 3> edges = {glm::length(b - a), glm::length(c - b), glm::length(a - c)};
  std::sort(edges.begin(), edges.end());
  return edges[1] * pixelsPerUnit < UnitMeshes::kDistantSmallestFacePixels;
}

// The unit solid a model of that detail bakes for `shape`; a distant round solid
// takes as many sides as its size on screen at the switch calls for.
const MeshData& UnitMeshFor(const Shape& shape, Detail detail, float distantPixelsPerUnit) {
  if (detail != Detail::Distant) return UnitMesh(shape.kind, detail == Detail::Far);
  return DistantUnitMesh(shape.kind, UnitMeshes::DistantSegments(LargestSide(shape) * distantPixelsPerUnit));
}

bool Drawable(const Shape& shape) { return static_cast<int>(shape.kind) >= 0 && static_cast<int>(shape.kind) < UnitMeshes::kKindCount; }

}  // namespace

void ModelBakery::BoxAround(const std::vector<Shape>& shapes, Vector3& min, Vector3& max) {
  min = Vector3(std::numeric_limits<float>::max());
  max = Vector3(std::numeric_limits<float>::lowest());
  for (const Shape& shape : shapes) {
    Vector3 low, high;
    UnitMeshes::BoxOf(shape, low, high);
    min = glm::min(min, low);
    max = glm::max(max, high);
  }
}

std::pair<Vector3, float> ModelBakery::SphereAround(const std::vector<Shape>& shapes) {
  Vector3 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
  for (const Shape& shape : shapes) {
    const float reach = 0.5f * glm::length(shape.size);
    min = glm::min(min, shape.center - Vector3(reach));
    max = glm::max(max, shape.center + Vector3(reach));
  }
  return {(min + max) * 0.5f, 0.5f * glm::length(max - min)};
}

MeshData ModelBakery::Bake(const std::vector<Shape>& shapes, Detail detail, const HiddenFaces* hidden) {
  MeshData baked;
  // Vertices alike (a disc's centre, a round's seam, neighbouring solids' corners)
  // are one: the rasteriser shades each vertex once.
  std::unordered_map<std::string, std::uint32_t> indexOf;
  const float distantPixelsPerUnit = detail == Detail::Distant ? DistantPixelsPerUnit(shapes) : 0;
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
    const MeshData& unit = UnitMeshFor(shape, detail, distantPixelsPerUnit);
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
      if (detail == Detail::Distant && shape.kind == Shape::Kind::Box &&
          TinyFace(a.position, b.position, c.position, distantPixelsPerUnit)) continue;
      baked.indices.insert(baked.indices.end(), {add(a), add(b), add(c)});
    }
  }
  return baked;
}

const MeshData& BakedModel::Mesh(Detail detail, bool fromAbove) const {
  const auto& ofDetail = wheels.empty() ? meshes[0] : meshes[static_cast<std::size_t>(detail)];
  return ofDetail[fromAbove ? 1 : 0];
}

int ModelBakery::Find(const ShapeRenderer& renderer) const {
  if (renderer.shapes.size() < 2 || renderer.shapesChangeEachFrame) return kNoModel;
  return FindHashed(renderer.shapes, HashOf(renderer.shapes));
}

int ModelBakery::FindHashed(const std::vector<Shape>& shapes, std::uint64_t hash) const {
  const auto [begin, end] = byHash_.equal_range(hash);
  for (auto it = begin; it != end; ++it)
    if (SameShapes(models_[static_cast<std::size_t>(it->second)].shapes, shapes)) return it->second;
  return kNoModel;
}

int ModelBakery::ModelFor(const ShapeRenderer& renderer) {
  if (renderer.shapes.size() < 2 || renderer.shapesChangeEachFrame) return kNoModel;
  const std::uint64_t hash = HashOf(renderer.shapes);
  if (const int known = FindHashed(renderer.shapes, hash); known != kNoModel) return known;
  if (full() || newModelsLeft_ <= 0) return kNoModel;
  --newModelsLeft_;
  const bool budgeted = bakingBudget_ != std::chrono::microseconds::max();
  if (budgeted && std::chrono::steady_clock::now() - bakingSince_ >= bakingBudget_) newModelsLeft_ = 0;

  BakedModel model;
  model.shapes = renderer.shapes;
  const HiddenFaces hidden(renderer.shapes, kLowestElevationDegrees);
  for (const Shape& shape : renderer.shapes)
    if (shape.kind == Shape::Kind::Wheel) model.wheels.push_back({Vector4(shape.center, 1), LargestSide(shape)});
  for (const Detail detail : {Detail::Near, Detail::Far, Detail::Distant}) {
    if (detail != Detail::Near && model.wheels.empty()) break;
    auto& meshes = model.meshes[static_cast<std::size_t>(detail)];
    meshes[0] = Bake(renderer.shapes, detail);
    meshes[1] = Bake(renderer.shapes, detail, &hidden);
  }
  BoxAround(renderer.shapes, model.boxMin, model.boxMax);
  std::tie(model.sphereCentre, model.sphereRadius) = SphereAround(renderer.shapes);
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
