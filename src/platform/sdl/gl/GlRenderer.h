#pragma once
// Draws the running scene through the main camera each frame (Render phase):
// every active ShapeRenderer (one of several solids as one instance of its baked
// mesh, else solid by solid, one instanced call per kind), contact shadows, the
// F1 gizmo view, then the UI pass, and shows the picture in the window. Wiring:
//   SdlWindow window;  GlRenderer renderer(window);
//   SystemRegistration drawing = engine.AddSystem(FramePhase::Render, renderer);
//   while (window.PumpEvents()) engine.RunFrame(dt);
//   renderer.SaveScreenshot("shot.png");
// Needs the window's GL context, so it must not outlive the window.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/FrameSystem.h"
#include "platform/scene/GizmoDrawer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/gl/RenderSettings.h"

namespace platform {

class Camera;
class Scene;
class Sprite;
class Texture;
class GameObject;
class ShapeBatch;
class SceneDrawer;
class GizmoLines;
class TextRenderer;
class SpriteTextures;
class Vignette;
class GlUiPainter;
class UiPainter;
class RenderTarget;
struct BatchView;
struct SceneView;

struct RenderStats {
  int sceneDrawCalls = 0;   // solids, shadows and gizmos
  int uiDrawCalls = 0;
  std::size_t shapeCount = 0;
  std::size_t shadowCount = 0;
  std::size_t farWheelCount = 0;  // wheels drawn with the coarse mesh (inside shapeCount)
  std::size_t fromAboveCount = 0;  // baked models drawn without their faces hidden from above
  std::size_t distantCount = 0;    // baked models drawn with their distant meshes
  std::size_t triangles = 0;      // solids and shadows sent to the GPU
  int drawCalls() const { return sceneDrawCalls + uiDrawCalls; }
};

class GlRenderer : public FrameSystem {
 public:
  // Throws std::runtime_error when the GL driver or the font is missing.
  explicit GlRenderer(SdlWindow& window, RenderSettings settings = {});
  ~GlRenderer() override;

  // Renders the frame and swaps the window's buffers; skips the frame in which the
  // scene was replaced, as it has not started yet (never two frames in a row).
  void Tick() override;
  // Renders the frame into the offscreen picture without showing it.
  void RenderFrame();

  // Runs after the 3D scene each frame, with a painter valid for that call only.
  void SetUiPass(std::function<void(UiPainter&)> pass) { uiPass_ = std::move(pass); }
  // Writes the last rendered frame as a PNG, top row first. Returns false (and
  // logs why) when nothing has been rendered yet or the file cannot be written.
  bool SaveScreenshot(const std::string& path);
  // RGBA pixels of the last rendered frame, top row first, and its size. A frame
  // drawn straight into the window is drawn again offscreen for this.
  std::vector<std::uint8_t> ReadFramePixels(int& width, int& height);

  // The texture a sprite shows, made once and cached for the sprite's life.
  Texture& TextureFor(const Sprite& sprite);
  // A fresh picture of a template's model (as a ModelIcon sprite shows it).
  std::unique_ptr<Texture> RenderModelIcon(const GameObject& model, int width, int height);

  const RenderStats& lastFrameStats() const { return stats_; }
  long framesPresented() const { return framesPresented_; }
  // Samples a pixel of the frame, after the driver's limit; 1 without multisampling.
  int frameSamples() const { return samples_; }
  void SetVignette(bool enabled) { vignette_ = enabled; }
  // Leaves out of the frame whatever lies outside the camera's view (on by default).
  void SetCulling(bool enabled) { culling_ = enabled; }
  // Draws far wheels with a coarse mesh (on by default).
  void SetLevelOfDetail(bool enabled) { levelOfDetail_ = enabled; }
  // Draws a baked model whose wheels are a few pixels across with its distant mesh
  // rather than its far one (on by default, with the level of detail).
  void SetDistantMeshes(bool enabled) { distantMeshes_ = enabled; }
  // Draws each renderer of several solids as one instance of its baked mesh (on by default).
  void SetBaking(bool enabled) { baking_ = enabled; }
  // Draws a baked model seen from well above without the faces hidden from there (on by default).
  void SetLeavingOutHiddenFaces(bool enabled) { leaveOutHiddenFaces_ = enabled; }
  // How long a frame may spend baking new models before the rest wait
  // (kBakingPerFrame by default); checks that compare pictures lift it so every
  // model bakes at once.
  static constexpr std::chrono::microseconds kBakingPerFrame{4000};
  void SetBakingPerFrame(std::chrono::microseconds budget) { bakingPerFrame_ = budget; }
  // Writes the meshes, instances and view of the last frame's scene for the floor
  // program in bench/ (see FrameGeometryDump). A bench build also writes it when the
  // renderer closes, to $TOWNSPOT_FRAME_DUMP if that is set.
  bool DumpLastFrameGeometry(const std::string& path) const;

 private:
  void EnsureFrameTarget(int width, int height);
  // Whether a frame may make icons and bake models: not the first frame, which
  // should show at once, nor a frame drawn again for a screenshot.
  enum class NewWork { None, Some };
  bool FirstFrame() const { return framesPresented_ == 0; }
  void RenderOffscreen(NewWork newWork);
  // Draws the scene and the UI into the bound framebuffer of width x height pixels.
  void DrawFrame(const Vector2& screenSize, int width, int height, NewWork newWork);
  // What a frame will draw, worked out without touching the framebuffer, so it
  // can run while the last frame is still being rasterised; then the drawing.
  void CollectFrame(const Vector2& screenSize, int width, int height, NewWork newWork);
  void DrawCollectedFrame(const Vector2& screenSize, NewWork newWork);
  void CollectView(const Camera& camera, NewWork newWork);
  void CollectScene(const Scene& scene, const BatchView& view);
  int DrawGizmos(const Camera& camera);
  void SwapPendingFrame();

  SdlWindow& window_;
  std::unique_ptr<SceneDrawer> sceneDrawer_;
  std::unique_ptr<GizmoLines> gizmoLines_;
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<SpriteTextures> sprites_;
  std::unique_ptr<GlUiPainter> painter_;
  std::unique_ptr<RenderTarget> frame_;
  std::unique_ptr<ShapeBatch> batch_;
  std::unique_ptr<SceneView> lastView_;
  std::unique_ptr<Vignette> vignetteDrawing_;
  RecordingGizmoDrawer gizmos_;
  std::function<void(UiPainter&)> uiPass_;
  RenderStats stats_;
  bool vignette_ = true;
  int samples_ = 1;
  float resolutionScale_ = 1;
  bool culling_ = true;
  bool levelOfDetail_ = true;
  bool baking_ = true;
  bool leaveOutHiddenFaces_ = true;
  bool distantMeshes_ = true;
  std::chrono::microseconds bakingPerFrame_ = kBakingPerFrame;
  bool rendered_ = false;
  bool lastFrameOnlyInWindow_ = false;  // drawn straight into the window, so not in frame_
  int drawWidth_ = 0, drawHeight_ = 0;
  bool skippedLast_ = false;
  bool viewCollected_ = false;  // this frame's scene is in batch_ and lastView_
  long framesPresented_ = 0;
  // Software GL rasterises a frame's last part only at the swap, and the swap
  // waits for it: a frame is swapped at the start of the next one's drawing, so
  // the raster threads finish it while the next frame's updates run. The first
  // frame is swapped at once, so the window shows at once.
  bool swapLate_ = false;
  bool swapPending_ = false;
};

}  // namespace platform
