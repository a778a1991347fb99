/*
 * Serialises one collected frame as a flat stream of 32-bit words. Write puts the header and view
 * first, then gathers the meshes that have instances, writes their count and passes each to
 * Words::Mesh, and ends with the shadows. Nothing in the stream names a field, so a reader depends
 * on this exact order and on the counts written before each list.
 */
#include "platform/sdl/gl/FrameGeometryDump.h"

#include <cstdint>
#include <fstream>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Wraps the output stream. A failed write leaves the stream failed, so Write tests it after
// opening and after the last word rather than at each word.
class Words {
 public:
  explicit Words(const std::string& path) : out_(path, std::ios::binary) {}
  bool ok() const { return static_cast<bool>(out_); }
  // Copies the value's bytes as they lie in memory, so the file has the byte order of the machine
  // that writes it.
  void Int(std::uint32_t value) { out_.write(reinterpret_cast<const char*>(&value), sizeof value); }
  void Floats(const float* values, int count) { out_.write(reinterpret_cast<const char*>(values), count * sizeof(float)); }
  void Float(float value) { Floats(&value, 1); }

  // Fields go out one by one, so no struct padding or reordered member can change the layout: 11
  // words a vertex, 21 an instance.
  void Mesh(const MeshData& mesh, const std::vector<ShapeInstance>& instances) {
    Int(static_cast<std::uint32_t>(mesh.vertices.size()));
    for (const MeshVertex& v : mesh.vertices) {
      Floats(glm::value_ptr(v.position), 3);
      Floats(glm::value_ptr(v.normal), 3);
      Float(v.shade);
      Floats(glm::value_ptr(v.color), 3);
      Float(v.gloss);
    }
    Int(static_cast<std::uint32_t>(mesh.indices.size()));
    for (std::uint32_t index : mesh.indices) Int(index);
    Int(static_cast<std::uint32_t>(instances.size()));
    for (const ShapeInstance& instance : instances) {
      Floats(glm::value_ptr(instance.model), 16);
      Floats(glm::value_ptr(instance.color), 4);
      Float(instance.shininess);
    }
  }

 private:
  std::ofstream out_;
};

}  // namespace

bool FrameGeometryDump::Write(const std::string& path, const ShapeBatch& batch, const ModelBakery& bakery,
                              const SceneView& view, int width, int height) {
  Words words(path);
  if (!words.ok()) {
    Log::Error("cannot write the frame's geometry to " + path);
    return false;
  }
  words.Int(0x44465354);  // "TSFD"
  words.Int(1);
  words.Int(static_cast<std::uint32_t>(width));
  words.Int(static_cast<std::uint32_t>(height));
  // The view is applied to a point first, then the projection. glm stores matrices column by
  // column, and they are written that way.
  const Matrix4 viewProjection = view.projection * view.view;
  words.Floats(glm::value_ptr(viewProjection), 16);
  words.Floats(glm::value_ptr(view.eye), 3);
  words.Floats(&view.background.r, 1);
  words.Floats(&view.background.g, 1);
  words.Floats(&view.background.b, 1);
  words.Float(view.fogStart);
  words.Float(view.fogEnd);
  words.Int(view.shadows ? 1 : 0);

  // Gathered before writing because the mesh count precedes the meshes. The instance lists are
  // pointers into `batch`, which must stay unchanged until they are written.
  std::vector<std::pair<MeshData, const std::vector<ShapeInstance>*>> meshes;
  for (int kind = 0; kind < ShapeBatch::kKindCount; ++kind)
    if (!batch.instances(static_cast<Shape::Kind>(kind)).empty())
      meshes.emplace_back(UnitMeshes::Build(static_cast<Shape::Kind>(kind)), &batch.instances(static_cast<Shape::Kind>(kind)));
  if (!batch.farWheels().empty()) meshes.emplace_back(UnitMeshes::FarWheel(), &batch.farWheels());
  const auto& baked = batch.bakedInstances();
  for (std::size_t index = 0; index < baked.size(); ++index) {
    // Empty slots are skipped, not removed: the index itself tells which model, detail and
    // from-above variant the slot holds.
    if (baked[index].empty()) continue;
    const BakedModel& model = bakery.model(ShapeBatch::BakedModelOf(index));
    meshes.emplace_back(model.Mesh(ShapeBatch::BakedDetail(index), ShapeBatch::BakedFromAbove(index)), &baked[index]);
  }
  words.Int(static_cast<std::uint32_t>(meshes.size()));
  for (const auto& [mesh, instances] : meshes) words.Mesh(mesh, *instances);

  words.Int(static_cast<std::uint32_t>(batch.shadows().size()));
  for (const ShadowInstance& shadow : batch.shadows()) {
    words.Floats(glm::value_ptr(shadow.placement), 16);
    words.Float(shadow.opacity);
  }
  if (!words.ok()) Log::Error("cannot write the frame's geometry to " + path);
  return words.ok();
}

}  // namespace platform
