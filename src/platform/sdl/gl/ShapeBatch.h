#pragma once
// The solids of one frame (or one icon), sorted by kind, ready for one instanced
// draw per kind, plus a soft contact shadow for every renderer that casts one.
// Pure data: filled without a GL context.
#include <array>
#include <vector>

#include "platform/core/math/Math.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/scene/ViewFrustum.h"
#include "platform/sdl/gl/ModelBakery.h"

namespace platform {

struct ShapeInstance {
  Matrix4 model;  // unit solid to world
  Vector4 color;
  float shininess;
};

struct ShadowInstance {
  Matrix4 placement;  // the unit quad (x, z in -1..1) to its place on the ground
  float opacity;
};

// Where a frame is seen from, for leaving out and simplifying what it needs not draw.
struct BatchView {
  const ViewFrustum* frustum = nullptr;  // null: nothing is left out
  Vector3 eye{0};
  float focalPixels = 0;  // pixels one unit spans one unit in front of the eye; 0: every mesh near
  ModelBakery* bakery = nullptr;  // null: every solid is its own instance
  // For a perspective eye: a baked model seen from well above it is drawn without
  // the faces hidden from above.
  bool leaveOutHiddenFaces = false;
  // A baked model whose wheels are a few pixels across takes its distant mesh.
  bool distantMeshes = true;
};

class ShapeBatch {
 public:
  static constexpr int kKindCount = 5;

  // Adds every shape of `renderer`, whose object sits at `objectToWorld`.
  // `sunDirection` (towards the sun, unit) offsets the contact shadow away from it.
  // With a `view`, a renderer whose solids (and shadow) lie wholly outside its frustum
  // is left out, and wheels too small on screen for their detail go to farWheels().
  // With the view's bakery, a renderer it bakes is one instance of its baked mesh,
  // of the detail its wheels' size on screen calls for.
  void Add(const ShapeRenderer& renderer, const Matrix4& objectToWorld, const Vector3& sunDirection,
           const BatchView* view = nullptr);
  void Clear();

  const std::vector<ShapeInstance>& instances(Shape::Kind kind) const {
    return byKind_[static_cast<std::size_t>(kind)];
  }
  // Solids of fade groups below full opacity, drawn blended after everything
  // opaque; the colour's alpha carries the opacity.
  const std::vector<ShapeInstance>& seeThrough(Shape::Kind kind) const {
    return seeThroughByKind_[static_cast<std::size_t>(kind)];
  }
  // The enlarged hulls of a glowing renderer's solids, whose inner faces drawn
  // unlit behind it make an outline round its silhouette.
  const std::vector<ShapeInstance>& outlines(Shape::Kind kind) const {
    return outlineByKind_[static_cast<std::size_t>(kind)];
  }
  // Wheels drawn with the coarse mesh; instances(Wheel) holds the near ones.
  const std::vector<ShapeInstance>& farWheels() const { return farWheels_; }
  const std::vector<ShadowInstance>& shadows() const { return shadows_; }
  // Instances of baked meshes, indexed by BakedMeshIndex.
  const std::vector<std::vector<ShapeInstance>>& bakedInstances() const { return baked_; }
  static std::size_t BakedMeshIndex(int model, Detail detail, bool fromAbove = false) {
    return static_cast<std::size_t>(model) * 6 + static_cast<std::size_t>(detail) * 2 + (fromAbove ? 1 : 0);
  }
  static int BakedModelOf(std::size_t meshIndex) { return static_cast<int>(meshIndex / 6); }
  static Detail BakedDetail(std::size_t meshIndex) { return static_cast<Detail>(meshIndex % 6 / 2); }
  static bool BakedFromAbove(std::size_t meshIndex) { return meshIndex % 2 == 1; }
  std::size_t instanceCount() const;
  // Baked instances drawn without the faces hidden from above.
  std::size_t fromAboveCount() const;
  // Baked instances drawn with their distant meshes.
  std::size_t distantCount() const;

 private:
  // Whether the sphere at `centre` of `radius` in object space, and the shadow it
  // may cast, touch the view.
  bool InView(const Vector3& centre, float radius, bool castsShadow, const Matrix4& objectToWorld,
              const Vector3& sunDirection, const ViewFrustum& view) const;
  void AddBaked(const BakedModel& model, int id, const Matrix4& objectToWorld, const BatchView& view);
  void AddOutline(const ShapeRenderer& renderer, const Matrix4& objectToWorld);
  void AddShadow(const ShapeRenderer& renderer, const Matrix4& objectToWorld, const Vector3& sunDirection);
  // The shadow of solids filling the box from boxMin to boxMax in object space.
  void AddShadow(const Vector3& boxMin, const Vector3& boxMax, const Matrix4& objectToWorld, const Vector3& sunDirection);

  std::array<std::vector<ShapeInstance>, kKindCount> byKind_;
  std::array<std::vector<ShapeInstance>, kKindCount> seeThroughByKind_;
  std::array<std::vector<ShapeInstance>, kKindCount> outlineByKind_;
  std::vector<ShapeInstance> farWheels_;
  std::vector<ShadowInstance> shadows_;
  std::vector<std::vector<ShapeInstance>> baked_;
};

}  // namespace platform
