#pragma once
// The solids of one frame (or one icon), sorted by kind, ready for one instanced
// draw per kind, plus a soft contact shadow for every renderer that casts one.
// Pure data: filled without a GL context.
#include <array>
#include <vector>

#include "platform/core/math/Math.h"
#include "platform/scene/ShapeRenderer.h"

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

class ShapeBatch {
 public:
  static constexpr int kKindCount = 5;

  // Adds every shape of `renderer`, whose object sits at `objectToWorld`.
  // `sunDirection` (towards the sun, unit) offsets the contact shadow away from it.
  void Add(const ShapeRenderer& renderer, const Matrix4& objectToWorld, const Vector3& sunDirection);
  void Clear();

  const std::vector<ShapeInstance>& instances(Shape::Kind kind) const {
    return byKind_[static_cast<std::size_t>(kind)];
  }
  const std::vector<ShadowInstance>& shadows() const { return shadows_; }
  std::size_t instanceCount() const;

 private:
  void AddShadow(const ShapeRenderer& renderer, const Matrix4& objectToWorld, const Vector3& sunDirection);

  std::array<std::vector<ShapeInstance>, kKindCount> byKind_;
  std::vector<ShadowInstance> shadows_;
};

}  // namespace platform
