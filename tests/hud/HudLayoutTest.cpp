#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>

#include "hud/UIManager.h"
#include "catalogue/Items_data.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/content/SceneFile.h"
#include "platform/ui/UiRenderer.h"
#include "platform/sdl/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "support/TweenFixture.h"

using platform::Vector2;

namespace {

// The HUD objects of the default game scene, on their own: camera, canvas, manager.
platform::Json DefaultHudObjects() {
  std::string path = TOWNSPOT_DEFAULT_ASSETS;
  path += "/scenes/main.json";
  const platform::Json scene = platform::AssetLibrary::ReadJsonFile(path);
  platform::Json hud = platform::Json::array();
  for (const auto& object : scene["objects"])
    if (object["id"] == "ui_camera" || object["id"] == "hud" || object["id"] == "ui_manager") hud.push_back(object);
  return hud;
}

// With the tweens ticking, so that the level-complete panel pops in.
class DefaultHud : public testing_support::TweenFixture {
 protected:
  DefaultHud() : library_(TOWNSPOT_DEFAULT_ASSETS), libraryScope_(library_) {
    platform::SceneFile::Build(DefaultHudObjects(), EmptyScene(), "main.json", library_);
    Step();
    UIManager& ui = *platform::FindObjectOfType<UIManager>();
    for (auto type : {Generic::EnumClass::ItemType::type1, Generic::EnumClass::ItemType::type2,
                      Generic::EnumClass::ItemType::type3}) {
      Items_data entry;
      entry.itemType = type;
      entry.itemTotalCount = 3;
      ui.CreateElement(entry);
    }
    ui.UpdateProgressUI(12, 30);
  }
  ~DefaultHud() override { platform::Camera::SetScreenSize({540, 960}); }

  // Every widget drawn lies on the screen.
  void ExpectAllOnScreen(Vector2 screen) {
    platform::Camera::SetScreenSize(screen);
    platform::Canvas::ForceUpdateCanvases();
    int drawn = 0;
    for (platform::Canvas* canvas : platform::Canvas::ActiveCanvasesInDrawOrder())
      canvas->VisitGraphics([&](platform::Graphic& graphic) {
        const platform::Rect rect = graphic.DrawnRect();
        ++drawn;
        EXPECT_GE(rect.x, -0.5f) << graphic.gameObject().name() << " at " << screen.x << "x" << screen.y;
        EXPECT_GE(rect.y, -0.5f) << graphic.gameObject().name() << " at " << screen.x << "x" << screen.y;
        EXPECT_LE(rect.x + rect.width, screen.x + 0.5f) << graphic.gameObject().name() << " at " << screen.x;
        EXPECT_LE(rect.y + rect.height, screen.y + 0.5f) << graphic.gameObject().name() << " at " << screen.y;
      });
    EXPECT_GT(drawn, 20);
  }

  platform::AssetLibrary library_;
  platform::ScopedService<platform::AssetLibrary> libraryScope_;
};

TEST_F(DefaultHud, FitsOnPortraitAndLandscapeScreensWithAndWithoutThePanel) {
  for (int panel = 0; panel < 2; ++panel) {
    if (panel) platform::FindObjectOfType<UIManager>()->LevelCompletePanelActive();
    for (Vector2 screen : {Vector2{540, 960}, Vector2{1080, 1920}, Vector2{1280, 720}, Vector2{720, 1280}})
      ExpectAllOnScreen(screen);
  }
}

// With a display, draws the completed level at 1280 x 720 for a look
// (hud_landscape.png in the build folder) and checks the Next button is drawn.
TEST_F(DefaultHud, DrawsTheNextButtonInALandscapeWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  platform::SdlWindow window(platform::WindowSettings{.width = 1280, .height = 720, .vsync = false});
  platform::GlRenderer renderer(window);
  renderer.SetUiPass([](platform::UiPainter& painter) { platform::UiRenderer::Paint(painter); });
  platform::SystemRegistration drawing = engine_.AddSystem(platform::FramePhase::Render, renderer);
  platform::FindObjectOfType<UIManager>()->LevelCompletePanelActive();
  // One second: the card and then the Next button pop in (on real time, while the game is paused).
  for (int frame = 0; frame < 60; ++frame) {
    window.PumpEvents();
    Step();
  }
  std::string shotPath = TOWNSPOT_BINARY_DIR;
  shotPath += "/hud_landscape.png";
  EXPECT_TRUE(renderer.SaveScreenshot(shotPath));
  int width = 0, height = 0;
  const auto pixels = renderer.ReadFramePixels(width, height);
  drawing.Reset();
  ASSERT_EQ(width, 1280);
  // The button's orange (#ff8a1f) a little below the middle of its label's row.
  const auto* next = platform::FindObjectOfType<UIManager>()->gameObject().scene().Find("NextButton");
  ASSERT_NE(next, nullptr);
  const Vector2 at = next->GetComponent<platform::RectTransform>()->ScreenRect().center() + Vector2{-100, 0};
  const std::size_t row = static_cast<std::size_t>(height - 1 - static_cast<int>(at.y));
  const std::uint8_t* p = &pixels[(row * static_cast<std::size_t>(width) + static_cast<std::size_t>(at.x)) * 4];
  EXPECT_NEAR(p[0], 0xff, 12);
  EXPECT_NEAR(p[1], 0x8a, 12);
  EXPECT_NEAR(p[2], 0x1f, 12);
}

}  // namespace
