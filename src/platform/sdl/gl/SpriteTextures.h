#pragma once
// The texture of each Sprite, made on first use and kept while the sprite lives:
// an image file is decoded, a model icon is rendered once from its template (3/4
// view from above, transparent background), a colour sprite is plain white (the
// sprite's colour tints it when drawn). Needs a current GL context for its whole life.
#include <map>
#include <set>
#include <memory>
#include <utility>

#include "platform/content/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/sdl/gl/SceneDrawer.h"
#include "platform/sdl/gl/Texture.h"

namespace platform {

class SpriteTextures {
 public:
  explicit SpriteTextures(SceneDrawer& drawer);

  // Never fails: a sprite whose picture cannot be made gets a plain white texture
  // and one warning on the log. Keeps the caller's framebuffer and viewport.
  Texture& TextureFor(const Sprite& sprite);
  // What a frame draws for the sprite: TextureFor, except that a model icon not made
  // yet shows a neutral placeholder until the frame may make one (see BeginFrame).
  Texture& TextureToDraw(const Sprite& sprite);
  // Starts a frame in which up to `newModelIcons` model icons may be made: none
  // before the first frame is on screen, so the window shows without waiting for them.
  void BeginFrame(int newModelIcons) { newModelIconsLeft_ = newModelIcons; }
  // Renders `model` (its ShapeRenderers, root and descendants) into a new texture.
  std::unique_ptr<Texture> RenderModelIcon(const GameObject& model, int width, int height);
  Texture& white() { return *white_; }

 private:
  std::unique_ptr<Texture> Make(const Sprite& sprite);
  std::unique_ptr<Texture> LoadImageFile(const Sprite& sprite);
  std::unique_ptr<Texture> MakeModelIcon(const Sprite& sprite);

  SceneDrawer& drawer_;
  std::unique_ptr<Texture> white_;
  std::unique_ptr<Texture> placeholder_;
  int newModelIconsLeft_ = 0;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::unique_ptr<Texture>> byHandle_;
  // Sprites whose picture could not be made: tried (and warned about) once, then drawn white.
  std::set<std::pair<std::uint32_t, std::uint32_t>> failed_;
};

}  // namespace platform
