/*
 * Turns a collected ShapeBatch into GL draws, pass by pass. Draw sends the opaque solids first
 * (unit meshes, far wheels, baked models), then outlines, then the blended shadows and see-through
 * solids, which need the finished depth buffer to be hidden correctly. Nearly every pass ends in
 * DrawInstances, which refills a mesh's instance buffer and counts triangles; shadows have their
 * own quad and shader. Passes hand GL state on to one another, so what each sets and restores
 * matters. Baked meshes are made from the bakery's models when a batch first uses them and dropped
 * together with those models.
 */
#include "platform/sdl/gl/SceneDrawer.h"

#include <cstddef>

#include "platform/sdl/gl/SceneShaders.h"
#include "platform/sdl/gl/UnitMeshes.h"

namespace platform {

namespace {

// A mat4 attribute takes four consecutive locations, one per column: starting at 3 it fills 3 to
// 6, which is why the next instance attribute sits at 7. The divisor of 1 advances it once per
// instance.
void MatrixAttribute(GLuint location, GLsizei stride, std::size_t offset) {
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(location + column);
    glVertexAttribPointer(location + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + column * sizeof(Vector4)));
    glVertexAttribDivisor(location + column, 1);
  }
}

// Records the buffer now bound to GL_ARRAY_BUFFER as the source, so the right one must be bound
// before the call. Divisor 0 steps per vertex, 1 per instance.
void FloatAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset, GLuint divisor) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, divisor);
}

template <class T>
void UploadStream(GLuint buffer, const std::vector<T>& items) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Orphan the old storage so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(items.size() * sizeof(T)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data());
}

}  // namespace

SceneDrawer::SceneDrawer()
    : litShader_(std::make_unique<GlShader>(scene_shaders::kLitVertex, scene_shaders::kLitFragment)),
      shadowShader_(std::make_unique<GlShader>(scene_shaders::kShadowVertex, scene_shaders::kShadowFragment)) {
  for (int kind = 0; kind < ShapeBatch::kKindCount; ++kind)
    CreateMesh(meshes_[kind], UnitMeshes::Build(static_cast<Shape::Kind>(kind)));
  CreateMesh(farWheel_, UnitMeshes::FarWheel());
  CreateShadowQuad();
  // Unbinds the last vertex array so that later index buffer bindings elsewhere cannot alter it.
  glBindVertexArray(0);
}

namespace {

// Leaves the deleted names in the struct, so the mesh must not be drawn or released again
// afterwards.
template <class Mesh>
void Release(Mesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vertexArray);
  GLuint buffers[] = {mesh.vertexBuffer, mesh.indexBuffer, mesh.instanceBuffer};
  glDeleteBuffers(3, buffers);
}

}  // namespace

SceneDrawer::~SceneDrawer() {
  for (Mesh& mesh : meshes_) Release(mesh);
  ForgetBakedModels();
  Release(farWheel_);
  Release(shadowQuad_);
}

// Meshes and models go together because bakedMeshes_ is indexed by model: a mesh left behind would
// be drawn for whichever new model took its place. Entries with vertexArray 0 were never drawn and
// own nothing in GL.
void SceneDrawer::ForgetBakedModels() {
  for (Mesh& mesh : bakedMeshes_)
    if (mesh.vertexArray) Release(mesh);
  bakedMeshes_.clear();
  bakery_.Clear();
}

// Normalising gives about (-0.37, 0.82, -0.45). The lit shader takes dot products with it
// directly, so it must have length 1.
Vector3 SceneDrawer::SunDirection() { return glm::normalize(Vector3(-0.45f, 1.0f, -0.55f)); }

// The vertex array is bound first because it records the attribute layout and the index buffer
// binding that follow. It stays bound on return.
void SceneDrawer::CreateMesh(Mesh& mesh, const MeshData& data) {
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  constexpr GLsizei vertexStride = sizeof(MeshVertex);
  FloatAttribute(0, 3, vertexStride, offsetof(MeshVertex, position), 0);
  FloatAttribute(1, 3, vertexStride, offsetof(MeshVertex, normal), 0);
  FloatAttribute(2, 1, vertexStride, offsetof(MeshVertex, shade), 0);
  FloatAttribute(9, 3, vertexStride, offsetof(MeshVertex, color), 0);
  FloatAttribute(10, 1, vertexStride, offsetof(MeshVertex, gloss), 0);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  // Only the layout is set here; the buffer gets its storage in UploadStream, on the same name, so
  // the recorded pointers stay valid.
  glGenBuffers(1, &mesh.instanceBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
  constexpr GLsizei instanceStride = sizeof(ShapeInstance);
  MatrixAttribute(3, instanceStride, offsetof(ShapeInstance, model));
  FloatAttribute(7, 4, instanceStride, offsetof(ShapeInstance, color), 1);
  FloatAttribute(8, 1, instanceStride, offsetof(ShapeInstance, shininess), 1);
}

void SceneDrawer::CreateShadowQuad() {
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  Mesh& mesh = shadowQuad_;
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  FloatAttribute(0, 2, 2 * sizeof(float), 0, 0);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
  mesh.indexCount = 6;
  glGenBuffers(1, &mesh.instanceBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
  // Same locations as the lit meshes' matrix and colour, but 7 holds a single float here, as the
  // shadow vertex shader declares.
  MatrixAttribute(3, sizeof(ShadowInstance), offsetof(ShadowInstance, placement));
  FloatAttribute(7, 1, sizeof(ShadowInstance), offsetof(ShadowInstance, opacity), 1);
}

int SceneDrawer::Draw(const ShapeBatch& batch, const SceneView& view) {
  const Matrix4 viewProjection = view.projection * view.view;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // Meshes wind counter-clockwise about their normals in world space; the engine's
  // left-handed view mirrors that on screen.
  glFrontFace(GL_CW);
  litShader_->Use();
  litShader_->Set("uViewProjection", viewProjection);
  litShader_->Set("uEye", view.eye);
  litShader_->Set("uSun", SunDirection());
  litShader_->Set("uFogColor", Vector3(view.background.r, view.background.g, view.background.b));
  litShader_->Set("uFog", Vector2(view.fogStart, view.fogEnd));
  trianglesDrawn_ = 0;
  trianglesSinceFlush_ = 0;  // the last frame's swap flushed the rest
  int drawCalls = 0;
  for (int kind = 0; kind < ShapeBatch::kKindCount; ++kind)
    drawCalls += DrawInstances(meshes_[kind], batch.instances(static_cast<Shape::Kind>(kind)));
  drawCalls += DrawInstances(farWheel_, batch.farWheels());
  drawCalls += DrawBaked(batch);
  drawCalls += DrawOutlines(batch);
  // The shadow quads are drawn without culling, so they show whichever way they wind;
  // DrawSeeThrough turns it on again for its solids.
  glDisable(GL_CULL_FACE);
  if (view.shadows) drawCalls += DrawShadows(batch, viewProjection);
  drawCalls += DrawSeeThrough(batch);
  glBindVertexArray(0);
  return drawCalls;
}

// Only the far faces of the enlarged hulls: the solids in front hide them but
// for the rim that reaches past their silhouette.
int SceneDrawer::DrawOutlines(const ShapeBatch& batch) {
  int drawCalls = 0;
  glCullFace(GL_FRONT);
  litShader_->Set("uUnlit", 1.0f);
  for (int kind = 0; kind < ShapeBatch::kKindCount; ++kind)
    drawCalls += DrawInstances(meshes_[kind], batch.outlines(static_cast<Shape::Kind>(kind)));
  litShader_->Set("uUnlit", 0.0f);
  // Draw never sets the culled face itself, so the see-through pass and the next frame depend on
  // this being restored.
  glCullFace(GL_BACK);
  return drawCalls;
}

// Blended over everything opaque, writing no depth, so what lies behind shows.
int SceneDrawer::DrawSeeThrough(const ShapeBatch& batch) {
  int drawCalls = 0;
  // DrawShadows may have left its own shader in use. The uniforms Draw set earlier belong to the
  // program and still hold.
  litShader_->Use();
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (int kind = 0; kind < ShapeBatch::kKindCount; ++kind)
    drawCalls += DrawInstances(meshes_[kind], batch.seeThrough(static_cast<Shape::Kind>(kind)));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  return drawCalls;
}

// Returns the number of draw calls made, 0 or 1, for the callers to add up. A mesh of 36 indices
// with 10 instances counts 36 / 3 * 10 = 120 triangles.
int SceneDrawer::DrawInstances(const Mesh& mesh, const std::vector<ShapeInstance>& instances) {
  if (instances.empty()) return 0;
  glBindVertexArray(mesh.vertexArray);
  UploadStream(mesh.instanceBuffer, instances);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
  const std::size_t triangles = static_cast<std::size_t>(mesh.indexCount) / 3 * instances.size();
  trianglesDrawn_ += triangles;
  trianglesSinceFlush_ += triangles;
  // Checked only after a whole call, so an instanced draw is never split: with a limit of 1000,
  // two draws of 600 flush once, at 1200, and the count restarts from 0.
  if (flushEveryTriangles_ > 0 && trianglesSinceFlush_ >= flushEveryTriangles_) {
    glFlush();
    trianglesSinceFlush_ = 0;
  }
  return 1;
}

int SceneDrawer::DrawBaked(const ShapeBatch& batch) {
  const auto& baked = batch.bakedInstances();
  // Only grows, so meshes made for earlier batches keep their index and are reused even when this
  // batch has fewer entries.
  if (bakedMeshes_.size() < baked.size()) bakedMeshes_.resize(baked.size());
  int drawCalls = 0;
  for (std::size_t index = 0; index < baked.size(); ++index) {
    if (baked[index].empty()) continue;
    Mesh& mesh = bakedMeshes_[index];
    // A zero vertexArray marks a mesh not yet uploaded. The index encodes model, detail and view
    // from above, so each combination in use gets its own mesh.
    if (!mesh.vertexArray)
      CreateMesh(mesh, bakery_.model(ShapeBatch::BakedModelOf(index))
                           .Mesh(ShapeBatch::BakedDetail(index), ShapeBatch::BakedFromAbove(index)));
    drawCalls += DrawInstances(mesh, baked[index]);
  }
  return drawCalls;
}

int SceneDrawer::DrawShadows(const ShapeBatch& batch, const Matrix4& viewProjection) {
  if (batch.shadows().empty()) return 0;
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // The shadow shader has already multiplied its colour by alpha, so the source is added at full
  // weight.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the quads slightly towards the viewer in depth, so they do not flicker against a surface
  // they lie on.
  glPolygonOffset(-1, -1);
  shadowShader_->Use();
  shadowShader_->Set("uViewProjection", viewProjection);
  glBindVertexArray(shadowQuad_.vertexArray);
  UploadStream(shadowQuad_.instanceBuffer, batch.shadows());
  glDrawElementsInstanced(GL_TRIANGLES, shadowQuad_.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(batch.shadows().size()));
  // Two triangles per quad. They join the frame's total but not the count towards the next flush.
  trianglesDrawn_ += 2 * batch.shadows().size();
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

}  // namespace platform
