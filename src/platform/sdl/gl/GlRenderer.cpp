#include "platform/sdl/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/scene/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/scene/ViewFrustum.h"
#include "platform/sdl/gl/FrameGeometryDump.h"
#include "platform/sdl/gl/GizmoLines.h"
#include "platform/sdl/gl/RenderTarget.h"
#include "platform/sdl/gl/SceneDrawer.h"
#include "platform/sdl/gl/GlUiPainter.h"
#include "platform/sdl/gl/ShapeBatch.h"
#include "platform/sdl/gl/SpriteTextures.h"
#include "platform/sdl/gl/TextRenderer.h"
#include "platform/sdl/gl/Vignette.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

namespace {

constexpr int kGpuSamples = 4;
// Models baked in one frame after the first: the first frame shows every solid
// unbaked (the same picture) rather than wait for the bakery.
constexpr int kBakesPerFrame = 8;
constexpr Color kNoCameraColor{0.55f, 0.78f, 0.95f, 1};

bool SoftwareGl() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (renderer.find(software) != std::string::npos) return true;
  return false;
}

// On software GL a frame goes to the raster threads in parts of about this many
// triangles (the town alone is some 160 thousand). Measured with BM_WindowFrame:
// 30 to 80 thousand all took 10 to 20 % off the frame; a GPU needs no flushes.
constexpr std::size_t kSoftwareFlushTriangles = 40000;

int ChosenSamples(const RenderSettings& settings) {
  if (settings.antialiasingSamples) return std::clamp(*settings.antialiasingSamples, 1, kGpuSamples);
  return SoftwareGl() ? 1 : kGpuSamples;
}

}  // namespace

GlRenderer::GlRenderer(SdlWindow& window, RenderSettings settings)
    : window_(window),
      sceneDrawer_(std::make_unique<SceneDrawer>()),
      gizmoLines_(std::make_unique<GizmoLines>()),
      text_(std::make_unique<TextRenderer>()),
      sprites_(std::make_unique<SpriteTextures>(*sceneDrawer_)),
      painter_(std::make_unique<GlUiPainter>(*sprites_, *text_)),
      batch_(std::make_unique<ShapeBatch>()),
      vignetteDrawing_(std::make_unique<Vignette>()),
      samples_(ChosenSamples(settings)),
      resolutionScale_(std::clamp(settings.resolutionScale, 0.25f, 1.0f)) {
  if (SoftwareGl()) {
    sceneDrawer_->SetFlushEveryTriangles(kSoftwareFlushTriangles);
    swapLate_ = true;
  }
}

GlRenderer::~GlRenderer() {
  SwapPendingFrame();
#ifdef TOWNSPOT_FRAME_DUMP
  if (const char* path = std::getenv("TOWNSPOT_FRAME_DUMP")) DumpLastFrameGeometry(path);
#endif
}

bool GlRenderer::DumpLastFrameGeometry(const std::string& path) const {
  if (!lastView_) {
    Log::Error("no frame geometry to write: no scene has been drawn yet");
    return false;
  }
  return FrameGeometryDump::Write(path, *batch_, sceneDrawer_->bakery(), *lastView_, drawWidth_, drawHeight_);
}

void GlRenderer::Tick() {
  // A scene replaced at the end of this frame has run no Start yet: drawn now, it
  // would flash its objects as authored (no traffic, panels before their pop-in).
  // The window keeps the last picture until the new scene's first frame.
  const Engine* engine = Engine::Current();
  if (engine && engine->sceneReplacedThisFrame() && !skippedLast_) {
    skippedLast_ = true;
    SwapPendingFrame();
    return;
  }
  skippedLast_ = false;
  const Vector2 size = window_.drawableSize();
  const int width = std::max(1, static_cast<int>(size.x)), height = std::max(1, static_cast<int>(size.y));
  if (samples_ == 1 && resolutionScale_ >= 1) {
    // Nothing to resolve or stretch: draw in the window itself, saving a copy of
    // every pixel a frame (and, on software GL, compiling the copy at start-up).
    const NewWork newWork = FirstFrame() ? NewWork::None : NewWork::Some;
    CollectFrame(size, width, height, newWork);
    SwapPendingFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    DrawCollectedFrame(size, newWork);
    rendered_ = true;
    lastFrameOnlyInWindow_ = true;
  } else {
    RenderFrame();
    SwapPendingFrame();
    frame_->PresentToWindow(width, height);
  }
  if (swapLate_ && !FirstFrame()) {
    glFlush();
    swapPending_ = true;
  } else {
    window_.SwapBuffers();
  }
  ++framesPresented_;
}

void GlRenderer::SwapPendingFrame() {
  if (!swapPending_) return;
  window_.SwapBuffers();
  swapPending_ = false;
}

void GlRenderer::EnsureFrameTarget(int width, int height) {
  if (frame_ && frame_->width() == width && frame_->height() == height) return;
  frame_.reset();
  frame_ = std::make_unique<RenderTarget>(width, height, samples_);
  samples_ = frame_->samples();
}

void GlRenderer::RenderFrame() { RenderOffscreen(FirstFrame() ? NewWork::None : NewWork::Some); }

void GlRenderer::RenderOffscreen(NewWork newWork) {
  const Vector2 size = window_.drawableSize();
  EnsureFrameTarget(std::max(1, static_cast<int>(std::lround(size.x * resolutionScale_))),
                    std::max(1, static_cast<int>(std::lround(size.y * resolutionScale_))));
  frame_->BindForDrawing();
  DrawFrame(size, frame_->width(), frame_->height(), newWork);
  frame_->Resolve();
  rendered_ = true;
  lastFrameOnlyInWindow_ = false;
}

void GlRenderer::DrawFrame(const Vector2& screenSize, int width, int height, NewWork newWork) {
  CollectFrame(screenSize, width, height, newWork);
  DrawCollectedFrame(screenSize, newWork);
}

void GlRenderer::CollectFrame(const Vector2& screenSize, int width, int height, NewWork newWork) {
  Camera::SetScreenSize(screenSize);
  drawWidth_ = width;
  drawHeight_ = height;
  stats_ = {};
  const Camera* camera = Camera::main();
  viewCollected_ = camera != nullptr;
  if (camera) CollectView(*camera, newWork);
}

void GlRenderer::DrawCollectedFrame(const Vector2& screenSize, NewWork newWork) {
  const Camera* camera = Camera::main();
  const Color background = camera ? camera->backgroundColor : kNoCameraColor;
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera && viewCollected_) {
    stats_.sceneDrawCalls += sceneDrawer_->Draw(*batch_, *lastView_);
    stats_.triangles = sceneDrawer_->trianglesDrawn();
    if (window_.debugViewEnabled()) stats_.sceneDrawCalls += DrawGizmos(*camera);
  }
  // Icons wait for the first frame on screen, then come one a frame so none stalls.
  sprites_->BeginFrame(newWork == NewWork::Some ? 1 : 0);
  painter_->Begin(screenSize);
  if (vignette_) vignetteDrawing_->Draw(*painter_, screenSize);
  if (uiPass_) uiPass_(*painter_);
  stats_.uiDrawCalls = painter_->End();
}

void GlRenderer::CollectScene(const Scene& scene, const BatchView& view) {
  const Vector3 sun = SceneDrawer::SunDirection();
  // The scene keeps its renderers in a list, in object order: no walk over every object.
  const GameObject* lastObject = nullptr;
  Matrix4 toWorld(1);
  for (const ShapeRenderer* renderer : scene.FindObjectsOfType<ShapeRenderer>()) {
    if (!renderer->enabled()) continue;
    const GameObject& object = renderer->gameObject();
    if (&object != lastObject) toWorld = object.transform().localToWorldMatrix(), lastObject = &object;
    batch_->Add(*renderer, toWorld, sun, &view);
  }
}

void GlRenderer::CollectView(const Camera& camera, NewWork newWork) {
  batch_->Clear();
  // Towns of ever-new buildings fill the bakery over a long session: start afresh.
  if (sceneDrawer_->bakery().full()) sceneDrawer_->ForgetBakedModels();
  const ViewFrustum frustum(camera);
  BatchView seen;
  seen.frustum = culling_ ? &frustum : nullptr;
  seen.eye = camera.transform().position();
  seen.leaveOutHiddenFaces = leaveOutHiddenFaces_ && !camera.orthographic;
  if (baking_) {
    seen.bakery = &sceneDrawer_->bakery();
    seen.bakery->AllowNewModels(newWork == NewWork::Some ? kBakesPerFrame : 0, bakingPerFrame_);
  }
  if (levelOfDetail_ && !camera.orthographic)
    seen.focalPixels = camera.ProjectionMatrix()[1][1] * static_cast<float>(drawHeight_) / 2;
  seen.distantMeshes = distantMeshes_;
  if (Engine* engine = Engine::Current()) {
    if (engine->hasScene()) CollectScene(engine->activeScene(), seen);
    CollectScene(engine->persistentScene(), seen);
  }
  stats_.shapeCount = batch_->instanceCount();
  stats_.shadowCount = batch_->shadows().size();
  stats_.farWheelCount = batch_->farWheels().size();
  stats_.fromAboveCount = batch_->fromAboveCount();
  stats_.distantCount = batch_->distantCount();

  SceneView view;
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  view.eye = camera.transform().position();
  view.background = camera.backgroundColor;
  // Haze starts a little beyond the point the camera looks at on the ground.
  const Vector3 forward = camera.transform().forward();
  const float groundDistance = forward.y < -0.05f ? view.eye.y / -forward.y : camera.farClipPlane * 0.5f;
  view.fogStart = groundDistance * 1.4f;
  view.fogEnd = std::max(groundDistance * 4.0f, view.fogStart + 1);
  if (!lastView_) lastView_ = std::make_unique<SceneView>();
  *lastView_ = view;
}

int GlRenderer::DrawGizmos(const Camera& camera) {
  gizmos_.Clear();
  auto record = [&](const Scene& scene) {
    for (const auto& object : scene.objects()) {
      if (object->destroyRequested() || !object->activeInHierarchy()) continue;
      for (const auto& component : object->components())
        if (component->enabled()) component->OnDrawGizmos(gizmos_);
    }
  };
  if (Engine* engine = Engine::Current()) {
    if (engine->hasScene()) record(engine->activeScene());
    record(engine->persistentScene());
  }
  return gizmoLines_->Draw(gizmos_, camera.ProjectionMatrix() * camera.ViewMatrix());
}

std::vector<std::uint8_t> GlRenderer::ReadFramePixels(int& width, int& height) {
  // A frame drawn in the window is gone from it once shown: the same scene is
  // drawn again offscreen, making no new icon or model, so the picture is the one shown.
  if (lastFrameOnlyInWindow_) RenderOffscreen(NewWork::None);
  width = frame_ ? frame_->width() : 0;
  height = frame_ ? frame_->height() : 0;
  return frame_ ? frame_->ReadResolvedPixels() : std::vector<std::uint8_t>{};
}

bool GlRenderer::SaveScreenshot(const std::string& path) {
  if (!rendered_) {
    Log::Error("no screenshot: nothing has been rendered yet");
    return false;
  }
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgba = ReadFramePixels(width, height);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t pixel = 0; pixel < rgb.size() / 3; ++pixel)
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(pixel * 4), 3, rgb.begin() + static_cast<std::ptrdiff_t>(pixel * 3));
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    Log::Error("cannot write screenshot " + path);
    return false;
  }
  return true;
}

Texture& GlRenderer::TextureFor(const Sprite& sprite) { return sprites_->TextureFor(sprite); }

std::unique_ptr<Texture> GlRenderer::RenderModelIcon(const GameObject& model, int width, int height) {
  return sprites_->RenderModelIcon(model, width, height);
}

}  // namespace platform
