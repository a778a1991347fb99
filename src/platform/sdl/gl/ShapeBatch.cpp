#include "platform/sdl/gl/ShapeBatch.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/common.hpp>
#include <cmath>
#include <algorithm>
#include <limits>
#include <utility>

namespace platform {

namespace {

// How far a glowing renderer's outline reaches past its solids at full glow, in
// its own units (metres for a vehicle), and its colour: a warm yellow that no
// vehicle paint comes near.
constexpr float kOutlineReach = 0.4f;
const Vector4 kOutlineColor(1.0f, 0.86f, 0.12f, 1.0f);

// Flat things (roads, markings, the ground) lie on the ground and cast no contact shadow.
constexpr float kFlatness = 0.15f;
constexpr float kShadowSpread = 1.3f;   // the shadow reaches a little past the footprint
constexpr float kShadowLift = 0.03f;    // above the object's base, to stay clear of the ground
constexpr float kSunLean = 0.3f;        // how far the shadow slides away from the sun per unit of height
constexpr float kShadowOpacity = 0.5f;

float LargestScale(const Matrix4& m) {
  return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

bool SmallOnScreen(const Matrix4& unitToWorld, const BatchView& view) {
  if (view.focalPixels <= 0) return false;
  const float distance = glm::length(Vector3(unitToWorld[3]) - view.eye);
  return LargestScale(unitToWorld) * view.focalPixels < UnitMeshes::kFarWheelPixels * distance;
}

// Whether every line from the eye to the model's box comes down on it at least
// ModelBakery::kLowestElevationDegrees, measured in the model's own space (so a
// tilted or squashed model counts as seen from lower).
bool SeenFromAbove(const BakedModel& model, const Matrix4& objectToWorld, const Vector3& eye) {
  const Vector3 centre = (model.boxMin + model.boxMax) * 0.5f;
  const Vector3 toEye = Vector3(glm::inverse(objectToWorld) * Vector4(eye, 1)) - centre;
  const float distance = glm::length(toEye), radius = 0.5f * glm::length(model.boxMax - model.boxMin);
  if (distance <= radius) return false;
  const float elevation = std::asin(std::clamp(toEye.y / distance, -1.0f, 1.0f)) - std::asin(radius / distance);
  return elevation >= glm::radians(ModelBakery::kLowestElevationDegrees);
}

// Each shape's opacity from its fade group; empty when the renderer has no faded group.
std::vector<float> ShapeOpacities(const ShapeRenderer& renderer) {
  std::vector<float> opacity;
  const int shapeCount = static_cast<int>(renderer.shapes.size());
  for (const FadeGroup& group : renderer.fadeGroups) {
    if (group.opacity >= 1.0f) continue;
    if (opacity.empty()) opacity.assign(renderer.shapes.size(), 1.0f);
    const int first = std::clamp(group.first, 0, shapeCount);
    const int last = std::clamp(group.first + group.count, first, shapeCount);
    std::fill(opacity.begin() + first, opacity.begin() + last, std::max(group.opacity, 0.0f));
  }
  return opacity;
}

}  // namespace

void ShapeBatch::Add(const ShapeRenderer& renderer, const Matrix4& objectToWorld, const Vector3& sunDirection,
                     const BatchView* view) {
  if (renderer.shapes.empty()) return;
  const std::vector<float> opacity = ShapeOpacities(renderer);
  // A renderer drawn as it was authored goes as one baked instance; one that is
  // fading in part or glowing goes solid by solid, so those effects still apply.
  const bool asAuthored = opacity.empty() && renderer.highlight.a <= 0;
  ModelBakery* bakery = asAuthored && view ? view->bakery : nullptr;
  // A model baked before keeps the sphere round its solids: culling it walks none of them.
  int model = bakery ? bakery->Find(renderer) : ModelBakery::kNoModel;
  if (view && view->frustum) {
    const auto [centre, radius] = model != ModelBakery::kNoModel
                                      ? std::pair(bakery->model(model).sphereCentre, bakery->model(model).sphereRadius)
                                      : ModelBakery::SphereAround(renderer.shapes);
    if (!InView(centre, radius, renderer.castsShadow, objectToWorld, sunDirection, *view->frustum)) return;
  }
  if (bakery && model == ModelBakery::kNoModel) model = bakery->ModelFor(renderer);
  if (model != ModelBakery::kNoModel) {
    const BakedModel& baked = view->bakery->model(model);
    AddBaked(baked, model, objectToWorld, *view);
    if (renderer.castsShadow) AddShadow(baked.boxMin, baked.boxMax, objectToWorld, sunDirection);
    return;
  }
  if (renderer.highlight.a > 0) AddOutline(renderer, objectToWorld);
  for (std::size_t index = 0; index < renderer.shapes.size(); ++index) {
    const Shape& shape = renderer.shapes[index];
    const auto kind = static_cast<std::size_t>(shape.kind);
    if (kind >= kKindCount) continue;
    const float alpha = opacity.empty() ? 1.0f : opacity[index];
    const Color& glow = renderer.highlight;
    const Vector3 tint = glm::mix(Vector3(shape.color.r, shape.color.g, shape.color.b), Vector3(glow.r, glow.g, glow.b),
                                  glow.a);
    ShapeInstance instance{objectToWorld * UnitMeshes::ToObject(shape), Vector4(tint, alpha), shape.shininess};
    if (alpha < 1.0f) {
      if (alpha > 0.0f) seeThroughByKind_[kind].push_back(instance);
      continue;
    }
    const bool far = shape.kind == Shape::Kind::Wheel && view && SmallOnScreen(instance.model, *view);
    (far ? farWheels_ : byKind_[kind]).push_back(instance);
  }
  if (renderer.castsShadow && !renderer.shapes.empty()) AddShadow(renderer, objectToWorld, sunDirection);
}

void ShapeBatch::AddBaked(const BakedModel& model, int id, const Matrix4& objectToWorld, const BatchView& view) {
  // A vehicle's wheels stand close together and switch as one: the far mesh once
  // at least half are small, so about as many wheels go coarse as wheel by wheel,
  // and the distant mesh once at least half are tiny.
  // A wheel is as wide on screen as its largest side placed by the object's largest
  // scale: the same as its own placing's largest scale unless the object is squashed.
  std::size_t small = 0, tiny = 0;
  if (view.focalPixels > 0) {
    const float focal = view.focalPixels * LargestScale(objectToWorld);
    for (const BakedModel::Wheel& wheel : model.wheels) {
      const float pixelsAtUnit = wheel.across * focal;
      const float distance = glm::length(Vector3(objectToWorld * wheel.centre) - view.eye);
      small += pixelsAtUnit < UnitMeshes::kFarWheelPixels * distance ? 1 : 0;
      tiny += view.distantMeshes && pixelsAtUnit < UnitMeshes::kDistantWheelPixels * distance ? 1 : 0;
    }
  }
  const std::size_t half = (model.wheels.size() + 1) / 2;
  const Detail detail = model.wheels.empty() || small < half ? Detail::Near
                        : tiny < half                        ? Detail::Far
                                                             : Detail::Distant;
  const bool fromAbove = view.leaveOutHiddenFaces && SeenFromAbove(model, objectToWorld, view.eye);
  const std::size_t mesh = BakedMeshIndex(id, detail, fromAbove);
  if (mesh >= baked_.size()) baked_.resize(mesh + 1);
  baked_[mesh].push_back({objectToWorld, Vector4(1), 1});
}

bool ShapeBatch::InView(const Vector3& centre, float radius, bool castsShadow, const Matrix4& objectToWorld,
                        const Vector3& sunDirection, const ViewFrustum& view) const {
  float worldRadius = radius * LargestScale(objectToWorld);
  // The shadow spreads past the footprint and slides away from the sun by up to
  // kSunLean of the height: an object just off screen may still darken the edge.
  if (castsShadow && sunDirection.y > 0.1f)
    worldRadius = worldRadius * kShadowSpread + kSunLean * 2 * worldRadius / sunDirection.y;
  return view.Touches(Vector3(objectToWorld * Vector4(centre, 1)), worldRadius);
}

void ShapeBatch::AddShadow(const ShapeRenderer& renderer, const Matrix4& objectToWorld, const Vector3& sunDirection) {
  Vector3 min, max;
  ModelBakery::BoxAround(renderer.shapes, min, max);
  AddShadow(min, max, objectToWorld, sunDirection);
}

void ShapeBatch::AddShadow(const Vector3& boxMin, const Vector3& boxMax, const Matrix4& objectToWorld,
                           const Vector3& sunDirection) {
  const Vector3 extent = boxMax - boxMin;
  if (extent.y < kFlatness * std::min(extent.x, extent.z)) return;

  const Vector3 base((boxMin.x + boxMax.x) / 2, boxMin.y + kShadowLift, (boxMin.z + boxMax.z) / 2);
  const Matrix4 local = glm::translate(Matrix4(1), base) *
                        glm::scale(Matrix4(1), Vector3(extent.x / 2 * kShadowSpread, 1, extent.z / 2 * kShadowSpread));
  const float worldHeight = extent.y * glm::length(Vector3(objectToWorld[1]));
  const float lean = sunDirection.y > 0.1f ? kSunLean * worldHeight / sunDirection.y : 0.0f;
  const Vector3 slide(-sunDirection.x * lean, 0, -sunDirection.z * lean);
  shadows_.push_back({glm::translate(Matrix4(1), slide) * objectToWorld * local, kShadowOpacity});
}

// The outline swells and shrinks with the glow, so it pulses with it, and stays
// at least half its reach while there is any glow, so it never thins to nothing.
void ShapeBatch::AddOutline(const ShapeRenderer& renderer, const Matrix4& objectToWorld) {
  const Vector3 grow(2 * kOutlineReach * (0.5f + 0.5f * std::min(renderer.highlight.a, 1.0f)));
  for (const Shape& shape : renderer.shapes)
    outlineByKind_[static_cast<std::size_t>(shape.kind)].push_back(
        ShapeInstance{objectToWorld * UnitMeshes::ToObject(shape, grow), kOutlineColor, 0});
}

void ShapeBatch::Clear() {
  for (auto& instances : outlineByKind_) instances.clear();
  for (auto& instances : byKind_) instances.clear();
  for (auto& instances : seeThroughByKind_) instances.clear();
  farWheels_.clear();
  shadows_.clear();
  for (auto& instances : baked_) instances.clear();
}

std::size_t ShapeBatch::instanceCount() const {
  std::size_t count = 0;
  for (const auto& instances : byKind_) count += instances.size();
  for (const auto& instances : seeThroughByKind_) count += instances.size();
  for (const auto& instances : baked_) count += instances.size();
  return count + farWheels_.size();
}

std::size_t ShapeBatch::distantCount() const {
  std::size_t count = 0;
  for (std::size_t mesh = 0; mesh < baked_.size(); ++mesh)
    count += BakedDetail(mesh) == Detail::Distant ? baked_[mesh].size() : 0;
  return count;
}

std::size_t ShapeBatch::fromAboveCount() const {
  std::size_t count = 0;
  for (std::size_t mesh = 0; mesh < baked_.size(); ++mesh) count += BakedFromAbove(mesh) ? baked_[mesh].size() : 0;
  return count;
}

}  // namespace platform
