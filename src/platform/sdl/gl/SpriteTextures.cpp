/*
 * Turns a Sprite into a GL texture, by decoding its image or by drawing a model's solids off
 * screen. TextureToDraw rations new model icons per frame, then hands over to TextureFor, which
 * looks in the cache and calls Make on a miss. An icon's template is flattened into a ShapeBatch,
 * measured by BoundingSphere, framed by a camera that just fits it and drawn by the shared
 * SceneDrawer. Failures come back as null and are remembered by handle, so that sprite is drawn
 * white from then on.
 */
#include "platform/sdl/gl/SpriteTextures.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/content/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/sdl/gl/RenderTarget.h"
#include "platform/sdl/gl/ShapeBatch.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace platform {

namespace {

constexpr float kIconFieldOfView = 30;
constexpr int kIconSamples = 4;
// An icon is seen as the town's camera sees a vehicle, under the town's sun: from
// the camera's pitch, the vehicle turned to drive east and a little towards the
// camera, so its roof, its side and its front show as they do on the street.
constexpr float kTownPitch = 58;      // when there is no town camera to ask
// Turned by 120 degrees, +z becomes about (0.87, 0, -0.5): mostly east, and partly towards an eye
// on the -z side, where the fallback view direction puts it.
constexpr float kIconHeading = 120;  // degrees about y from facing north (+z)

// Points from the model to the eye, so it is the camera's forward negated. The fallback for 58
// degrees is about (0, 0.85, -0.53), already of unit length, as the distance it is multiplied by
// requires.
Vector3 TownViewDirection() {
  if (const Camera* camera = Camera::main()) return -camera->transform().forward();
  return {0, std::sin(glm::radians(kTownPitch)), -std::cos(glm::radians(kTownPitch))};
}

// An inactive object hides its whole subtree. Each object's matrix already reaches to the world,
// so `toModel` is handed down unchanged; multiplying in the parent's matrix would place children
// twice. Add gets no view, so nothing is culled, baked or sent to farWheels(), and opaque solids
// land in the lists BoundingSphere reads.
void CollectShapes(const GameObject& object, const Matrix4& toModel, ShapeBatch& batch) {
  if (!object.activeSelf()) return;
  const Matrix4 objectToModel = toModel * object.transform().localToWorldMatrix();
  for (const ShapeRenderer* renderer : object.GetComponents<ShapeRenderer>())
    if (renderer->enabled()) batch.Add(*renderer, objectToModel, SceneDrawer::SunDirection());
  for (const Transform* child : object.transform().children()) CollectShapes(child->gameObject(), toModel, batch);
}

// Centre and radius of a sphere around every solid of the batch.
std::pair<Vector3, float> BoundingSphere(const ShapeBatch& batch) {
  // Starts inside out, so the first corner sets both bounds.
  Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (int kind = 0; kind < ShapeBatch::kKindCount; ++kind)
    for (const ShapeInstance& instance : batch.instances(static_cast<Shape::Kind>(kind)))
      for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of `corner` pick the sign of x, y and z, which visits the eight
        // corners of the unit solid's box.
        const Vector4 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f, 1);
        const Vector3 point(instance.model * unit);
        low = glm::min(low, point);
        high = glm::max(high, point);
      }
  // The radius is half the box's diagonal: a 2 x 2 x 2 box gives about 1.73. The floor keeps the
  // camera distance above zero for a model with no extent.
  return {(low + high) * 0.5f, std::max(glm::length(high - low) * 0.5f, 0.01f)};
}

// Saves the bound framebuffer and viewport and puts them back on leaving the scope, also when an
// exception ends it.
class ViewportKeeper {
 public:
  ViewportKeeper() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
  }
  ~ViewportKeeper() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }

 private:
  GLint framebuffer_ = 0;
  GLint viewport_[4] = {};
};

}  // namespace

namespace {
// A UI picture; a larger one would take gigabytes (20000 x 20000 is 1.6 GB of pixels).
constexpr int kLargestImageSide = 4096;
}  // namespace

SpriteTextures::SpriteTextures(SceneDrawer& drawer) : drawer_(drawer) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = std::make_unique<Texture>(1, 1, white);
  const std::uint8_t faintGrey[4] = {30, 32, 36, 40};  // premultiplied, as every UI texture
  placeholder_ = std::make_unique<Texture>(1, 1, faintGrey);
}

Texture& SpriteTextures::TextureToDraw(const Sprite& sprite) {
  if (sprite.source != Sprite::Source::ModelIcon) return TextureFor(sprite);
  // A failed icon has an entry too, holding null, so it goes straight to white without using up
  // the frame's allowance.
  if (byHandle_.contains(std::make_pair(sprite.handle().index, sprite.handle().generation))) return TextureFor(sprite);
  if (newModelIconsLeft_ <= 0) return *placeholder_;
  --newModelIconsLeft_;
  return TextureFor(sprite);
}

Texture& SpriteTextures::TextureFor(const Sprite& sprite) {
  const auto key = std::make_pair(sprite.handle().index, sprite.handle().generation);
  // Creates an empty slot on first sight. Colour sprites leave it null and are not marked as
  // failed, since white is their proper picture.
  auto& slot = byHandle_[key];
  if (!slot && !failed_.count(key)) {
    ViewportKeeper keep;
    slot = Make(sprite);
    if (!slot && sprite.source != Sprite::Source::Color) failed_.insert(key);
  }
  return slot ? *slot : *white_;
}

std::unique_ptr<Texture> SpriteTextures::Make(const Sprite& sprite) {
  switch (sprite.source) {
    case Sprite::Source::ImageFile: return LoadImageFile(sprite);
    case Sprite::Source::ModelIcon: return MakeModelIcon(sprite);
    case Sprite::Source::Color: break;
  }
  return nullptr;
}

std::unique_ptr<Texture> SpriteTextures::LoadImageFile(const Sprite& sprite) {
  int width = 0, height = 0, channels = 0;
  // Reads only the header, so an oversized image is turned down before its pixels are allocated.
  // An unreadable header falls through to stbi_load, which reports the failure.
  if (stbi_info(sprite.imagePath.c_str(), &width, &height, &channels) &&
      (width > kLargestImageSide || height > kLargestImageSide)) {
    Log::Warning("sprite " + sprite.id() + ": image " + sprite.imagePath + " is " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels, more than " + std::to_string(kLargestImageSide) + " a side");
    return nullptr;
  }
  // The final 4 asks for RGBA whatever the file holds, which is the layout Texture expects.
  stbi_uc* pixels = stbi_load(sprite.imagePath.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    Log::Warning("sprite " + sprite.id() + ": cannot read image " + sprite.imagePath);
    return nullptr;
  }
  auto texture = std::make_unique<Texture>(width, height, pixels);
  stbi_image_free(pixels);
  return texture;
}

std::unique_ptr<Texture> SpriteTextures::MakeModelIcon(const Sprite& sprite) {
  AssetLibrary* assets = ServiceLocator<AssetLibrary>::TryGet();
  try {
    if (!assets) throw std::runtime_error("no asset library");
    const GameObject& model = assets->LoadTemplate(sprite.iconTemplate);
    // Rounded and kept to at least one pixel, so a height of 0.3 gives 1 and the aspect ratio
    // never divides by zero.
    const int width = std::max(1, static_cast<int>(std::lround(sprite.size.x)));
    const int height = std::max(1, static_cast<int>(std::lround(sprite.size.y)));
    return RenderModelIcon(model, width, height);
  } catch (const std::exception& error) {
    Log::Warning("sprite " + sprite.id() + ": no icon of model " + sprite.iconTemplate + " (" + error.what() + ")");
    return nullptr;
  }
}

std::unique_ptr<Texture> SpriteTextures::RenderModelIcon(const GameObject& model, int width, int height) {
  ViewportKeeper keep;
  ShapeBatch batch;
  const Matrix4 turned = glm::rotate(Matrix4(1), glm::radians(kIconHeading), Vector3(0, 1, 0));
  // The inverse cancels the root's own placement, which CollectShapes multiplies back in, so the
  // icon doesn't depend on where the template stands.
  CollectShapes(model, turned * glm::inverse(model.transform().localToWorldMatrix()), batch);
  const auto [center, radius] = BoundingSphere(batch);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float halfAngle = glm::radians(kIconFieldOfView) / 2;
  // The field of view is vertical, so a narrow icon is limited by its width. At aspect 0.5 the
  // half angle drops from 15 to about 7.6 degrees, and the eye moves back from about 4.0 to 7.8
  // radii, including the 4% margin.
  const float fitAngle = aspect < 1 ? std::atan(std::tan(halfAngle) * aspect) : halfAngle;
  const float distance = radius / std::sin(fitAngle) * 1.04f;
  SceneView view;
  view.eye = center + TownViewDirection() * distance;
  view.view = glm::lookAtLH(view.eye, center, Vector3(0, 1, 0));
  // Near and far planes lie 1.5 radii either side of the centre, enclosing the sphere with room to
  // spare.
  view.projection = glm::perspectiveLH(2 * halfAngle, aspect, std::max(0.01f, distance - radius * 1.5f),
                                       distance + radius * 1.5f);
  view.background = Color{0, 0, 0, 0};
  view.shadows = false;

  RenderTarget target(width, height, kIconSamples);
  target.BindForDrawing();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawer_.Draw(batch, view);
  // Must come after drawing and before the texture is taken, which outlives the target.
  target.Resolve();
  return target.TakeResolvedTexture();
}

}  // namespace platform
