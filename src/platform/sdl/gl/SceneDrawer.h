#pragma once
// Draws a ShapeBatch with one instanced call per solid kind, one per baked mesh
// and one for all contact shadows, lit by a sun and a sky/ground hemisphere,
// fading into the background colour with distance. Needs a current GL context for its whole life.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/core/math/Math.h"
#include "platform/sdl/gl/GlShader.h"
#include "platform/sdl/gl/ModelBakery.h"
#include "platform/sdl/gl/ShapeBatch.h"
#include "platform/sdl/gl/UnitMeshes.h"

namespace platform {

struct SceneView {
  Matrix4 view;
  Matrix4 projection;
  Vector3 eye;
  Color background;
  float fogStart = 1e9f;  // world units from the eye
  float fogEnd = 2e9f;
  bool shadows = true;
};

class SceneDrawer {
 public:
  SceneDrawer();
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Unit vector towards the sun.
  static Vector3 SunDirection();
  // Draws into the bound framebuffer with depth testing; returns the number of draw calls.
  int Draw(const ShapeBatch& batch, const SceneView& view);
  // Triangles the last Draw sent, shadows included.
  std::size_t trianglesDrawn() const { return trianglesDrawn_; }
  // The baked models whose meshes this drawer uploads as batches first draw them.
  ModelBakery& bakery() { return bakery_; }
  // Drops every baked model and its GL mesh; call before collecting a batch, never
  // between collecting and drawing it.
  void ForgetBakedModels();
  // Hands the GL what is drawn so far once every `triangles` (0: never). Mesa's
  // software GL bins a frame's triangles until a flush and only then rasterises:
  // flushed along the way, its raster threads fill the first part of the frame
  // while this thread still shades the vertices of the rest.
  void SetFlushEveryTriangles(std::size_t triangles) { flushEveryTriangles_ = triangles; }

 private:
  struct Mesh {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
    GLsizei indexCount = 0;
  };
  void CreateMesh(Mesh& mesh, const MeshData& data);
  void CreateShadowQuad();
  int DrawShadows(const ShapeBatch& batch, const Matrix4& viewProjection);
  int DrawInstances(const Mesh& mesh, const std::vector<ShapeInstance>& instances);
  int DrawSeeThrough(const ShapeBatch& batch);
  int DrawOutlines(const ShapeBatch& batch);
  int DrawBaked(const ShapeBatch& batch);

  std::array<Mesh, ShapeBatch::kKindCount> meshes_;
  Mesh farWheel_;
  Mesh shadowQuad_;
  ModelBakery bakery_;
  std::vector<Mesh> bakedMeshes_;  // by ShapeBatch::BakedMeshIndex; made on first draw
  std::unique_ptr<GlShader> litShader_;
  std::unique_ptr<GlShader> shadowShader_;
  std::size_t trianglesDrawn_ = 0;
  std::size_t flushEveryTriangles_ = 0, trianglesSinceFlush_ = 0;
};

}  // namespace platform
