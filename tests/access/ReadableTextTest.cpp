// Every text the HUD, the settings panel and the level list draw, read back from the rendered
// pixels of a real window: its contrast against what lies behind it, and that
// it stays inside its box at every text size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "access/AccessibilityPage.h"
#include "generic/AccessibilityPrefs.h"
#include "catalogue/Items_data.h"
#include "hud/UIManager.h"
#include "platform/content/SceneFile.h"
#include "platform/core/ServiceLocator.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/gl/GlRenderer.h"
#include "platform/sdl/gl/GlUiPainter.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "support/TweenFixture.h"

namespace {

using platform::Vector2;

// The HUD and the settings canvas of the shipped scene, without the town.
platform::Json InterfaceObjects() {
  const platform::Json scene = platform::AssetLibrary::ReadJsonFile(TOWNSPOT_DEFAULT_ASSETS "/scenes/main.json");
  platform::Json objects = platform::Json::array();
  for (const auto& object : scene["objects"])
    for (const char* id : {"ui_camera", "hud", "ui_manager", "settings", "level_list"})
      if (object["id"] == id) objects.push_back(object);
  return objects;
}

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(const std::uint8_t* p) {
  return 0.2126 * Linear(p[0] / 255.0) + 0.7152 * Linear(p[1] / 255.0) + 0.0722 * Linear(p[2] / 255.0);
}
double ContrastRatio(const std::uint8_t* a, const std::uint8_t* b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Stars and the check mark are symbols rather than words: held to 3:1.
bool IsSymbol(const std::string& text) { return text == "\u2605" || text == "\u2713"; }

struct Reading {
  std::string name, text;
  double ratio;
};

class InterfaceWindow : public testing_support::TweenFixture {
 protected:
  InterfaceWindow() : library_(TOWNSPOT_DEFAULT_ASSETS), libraryScope_(library_) {
    platform::SceneFile::Build(InterfaceObjects(), EmptyScene(), "main.json", library_);
    Step();
    UIManager& ui = *platform::FindObjectOfType<UIManager>();
    for (int k = 1; k <= 3; ++k) {
      Items_data entry;
      entry.itemType = static_cast<Generic::EnumClass::ItemType>(k);
      entry.itemTotalCount = 3;
      ui.CreateElement(entry);
    }
    ui.UpdateProgressUI(12, 30);
  }
  ~InterfaceWindow() override { platform::Camera::SetScreenSize({540, 960}); }

  platform::GameObject& Object(const char* name) {
    for (const auto& object : scene().objects())
      if (object->name() == name) return *object;
    throw std::invalid_argument(name);
  }
  static bool Within(const platform::Transform& node, const platform::Transform& root) {
    for (const platform::Transform* at = &node; at; at = at->parent())
      if (at == &root) return true;
    return false;
  }
  // What each screen shows on top: the HUD is its top bar, the hint button and the clue strip.
  std::vector<const platform::Transform*> ShownRoots(int screen) {
    if (screen == 0)
      return {&Object("TopBar").transform(), &Object("HintButton").transform(), &Object("HintStrip").transform()};
    static const char* roots[] = {"", "LevelCompletePanel", "SettingsPanel", "SettingsPanel", "LevelListPanel"};
    return {&Object(roots[screen]).transform()};
  }
  void Apply() { platform::FindObjectOfType<AccessibilityPage>()->ApplyStored(); }

  // The screens a player reads: the HUD, the level-complete panel, the two settings pages and the level list.
  void ShowScreen(int screen) {
    Object("SettingsPanel").SetActive(screen == 2 || screen == 3);
    Object("LevelListPanel").SetActive(screen == 4);
    // The hint's clue line, as a press shows it.
    Object("ClueLine").SetActive(screen == 0);
    Object("ClueLine").GetComponentInChildren<platform::Text>(true)->text = "Sports car in the west streets";
    Object("AccessibilityCard").SetActive(screen == 3);
    Object("AccessibilityButton").transform().parent()->gameObject().SetActive(screen != 3);  // the first page's card
    if (screen == 1) platform::FindObjectOfType<UIManager>()->LevelCompletePanelActive();
    else Object("LevelCompletePanel").SetActive(false);
  }

  // Renders `frames` frames a tenth of a second apart (time for the pop-ins) and reads the window back.
  std::vector<std::uint8_t> Render(platform::SdlWindow& window, platform::GlRenderer& renderer, int frames, int& width,
                                   int& height) {
    for (int frame = 0; frame < frames; ++frame) {
      window.PumpEvents();
      Step(1, 0.1f);
    }
    return renderer.ReadFramePixels(width, height);
  }

  // The contrast of every text drawn: the background is the commonest colour in
  // the text's box, the text the pixel there nearest its own colour.
  // Only the texts under `shown`, the screen on top: what a panel dims is not read.
  std::vector<Reading> ReadTexts(const std::vector<std::uint8_t>& pixels, int width, int height,
                                 const std::vector<const platform::Transform*>& shown) {
    std::vector<Reading> readings;
    for (platform::Canvas* canvas : platform::Canvas::ActiveCanvasesInDrawOrder())
      canvas->VisitGraphics([&](platform::Graphic& graphic) {
        auto* text = dynamic_cast<platform::Text*>(&graphic);
        if (!text || text->text.empty()) return;
        const platform::Rect box = text->DrawnRect();
        const int x0 = std::max(0, static_cast<int>(box.x)), x1 = std::min(width, static_cast<int>(box.x + box.width));
        if (std::none_of(shown.begin(), shown.end(),
                         [&](const platform::Transform* root) { return Within(graphic.transform(), *root); }))
          return;
        const int y0 = std::max(0, static_cast<int>(box.y)), y1 = std::min(height, static_cast<int>(box.y + box.height));
        std::map<std::uint32_t, int> counts;
        const platform::Color want = text->DrawnColor();
        const std::uint8_t* nearest = nullptr;
        double nearestDistance = 1e9;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) {
            // Rows are read top first; screen rectangles count from the bottom.
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(x)) * 4];
            ++counts[(std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]];
            const double distance = std::abs(p[0] - want.r * 255) + std::abs(p[1] - want.g * 255) +
                                    std::abs(p[2] - want.b * 255);
            if (distance < nearestDistance) nearestDistance = distance, nearest = p;
          }
        if (!nearest) return;
        const auto commonest = std::max_element(counts.begin(), counts.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
        const std::uint8_t background[3] = {static_cast<std::uint8_t>(commonest->first >> 16),
                                            static_cast<std::uint8_t>(commonest->first >> 8),
                                            static_cast<std::uint8_t>(commonest->first)};
        EXPECT_LT(nearestDistance, 24) << graphic.gameObject().name() << " \"" << text->text << "\" not found drawn";
        readings.push_back({graphic.gameObject().name(), text->text, ContrastRatio(nearest, background)});
      });
    return readings;
  }

  platform::AssetLibrary library_;
  platform::ScopedService<platform::AssetLibrary> libraryScope_;
  platform::MemoryPreferenceStore prefs_;
  platform::ScopedService<platform::PlayerPrefsService> prefsScope_{prefs_};
};

TEST_F(InterfaceWindow, EveryTextReadsAtLeastAaAndSevenToOneWithHighContrast) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  platform::SdlWindow window(platform::WindowSettings{.width = 540, .height = 960, .vsync = false});
  platform::GlRenderer renderer(window);
  renderer.SetUiPass([](platform::UiPainter& painter) { platform::UiRenderer::Paint(painter); });
  platform::SystemRegistration drawing = engine_.AddSystem(platform::FramePhase::Render, renderer);
  const char* screens[] = {"hud", "level complete", "settings", "accessibility", "level list"};
  for (int contrast = 0; contrast < 2; ++contrast) {
    AccessibilityPrefs::SetOn(AccessibilityPrefs::highContrast, contrast == 1);
    Apply();
    const double needed = contrast ? 7.0 : 4.5;
    for (int screen = 0; screen < 5; ++screen) {
      ShowScreen(screen);
      int width = 0, height = 0;
      const auto pixels = Render(window, renderer, screen == 1 || screen == 2 ? 8 : 2, width, height);
      ASSERT_EQ(width, 540);
      // Formatted into a buffer: GCC 12 warns falsely (-Warray-bounds) on the string-built form.
      char name[48];
      std::snprintf(name, sizeof name, "/readable_%d_%d.png", contrast, screen);
      std::string shot = TOWNSPOT_BINARY_DIR;
      shot += name;
      renderer.SaveScreenshot(shot);
      const auto readings = ReadTexts(pixels, width, height, ShownRoots(screen));
      EXPECT_GE(readings.size(), screen == 4 ? 3u : 8u) << screens[screen];  // a new player's list is short
      for (const Reading& reading : readings) {
        std::printf("contrast %s %-15s %-18s %-20s %5.2f\n", contrast ? "high" : "default", screens[screen],
                    reading.name.c_str(), reading.text.c_str(), reading.ratio);
        const double floor = IsSymbol(reading.text) ? 3.0 : needed;
        EXPECT_GE(reading.ratio, floor) << screens[screen] << ": " << reading.name << " \"" << reading.text << "\"";
      }
    }
  }
  drawing.Reset();
}

// At each text size and window shape every text box lies within its parent and
// every line drawn fits its box; the larger sizes do draw most texts larger.
TEST_F(InterfaceWindow, EveryTextFitsItsBoxAtEveryTextSizeAndWindowShape) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  platform::SdlWindow window(platform::WindowSettings{.width = 540, .height = 960, .vsync = false});
  platform::GlRenderer renderer(window);
  std::map<const platform::Text*, float> standardHeight;
  std::map<const platform::Text*, bool> grew;  // at the largest size
  const Vector2* screenNow = nullptr;
  int stepNow = 0;
  renderer.SetUiPass([&](platform::UiPainter& painter) {
    platform::UiRenderer::Paint(painter);
    auto& gl = dynamic_cast<platform::GlUiPainter&>(painter);
    for (platform::Canvas* canvas : platform::Canvas::ActiveCanvasesInDrawOrder())
      canvas->VisitGraphics([&](platform::Graphic& graphic) {
        auto* text = dynamic_cast<platform::Text*>(&graphic);
        if (!text || text->text.empty()) return;
        const std::string where = graphic.gameObject().name() + " at " + std::to_string(int(screenNow->x)) + "x" +
                                  std::to_string(int(screenNow->y)) + ", size step " + std::to_string(stepNow);
        const platform::Rect box = text->DrawnRect();
        if (const platform::Transform* parent = graphic.transform().parent())
          if (const auto* parentRect = parent->gameObject().GetComponent<platform::RectTransform>()) {
            const platform::Rect outer = parentRect->ScreenRect();
            EXPECT_GE(box.x, outer.x - 0.5f) << where;
            EXPECT_GE(box.y, outer.y - 0.5f) << where;
            EXPECT_LE(box.x + box.width, outer.x + outer.width + 0.5f) << where;
            EXPECT_LE(box.y + box.height, outer.y + outer.height + 0.5f) << where;
          }
        const float scale =
            text->GetComponent<platform::RectTransform>()->scaleFactor() * graphic.transform().lossyScale().y;
        if (std::abs(graphic.transform().lossyScale().y - 1) > 1e-3f) return;  // read at rest, not mid-pop
        const Vector2 drawn = gl.MeasureFitted(box, text->text, text->fontSize * platform::Text::sizeScale() * scale);
        EXPECT_LE(drawn.x, box.width + 0.5f) << where << " \"" << text->text << "\" spills sideways";
        EXPECT_LE(drawn.y, box.height + 0.5f) << where << " \"" << text->text << "\" spills up or down";
        if (stepNow == 0) standardHeight[text] = drawn.y / scale;
        else if (stepNow == 2 && standardHeight.count(text))
          grew[text] = drawn.y / scale > standardHeight[text] + 0.5f;
      });
  });
  platform::SystemRegistration drawing = engine_.AddSystem(platform::FramePhase::Render, renderer);
  AccessibilityPrefs::SetOn(AccessibilityPrefs::reduceMotion, true);  // the panels at rest from their first frame
  for (const Vector2 screen : {Vector2{540, 960}, Vector2{1280, 720}, Vector2{320, 480}}) {
    screenNow = &screen;
    platform::Camera::SetScreenSize(screen);
    standardHeight.clear();
    grew.clear();
    for (stepNow = 0; stepNow < AccessibilityPrefs::TextSizeSteps; ++stepNow) {
      AccessibilityPrefs::SetTextSizeStep(stepNow);
      Apply();
      for (int shown = 0; shown < 4; ++shown) {
        ShowScreen(shown);
        int width = 0, height = 0;
        Render(window, renderer, 2, width, height);
      }
    }
    const auto grown = std::count_if(grew.begin(), grew.end(), [](const auto& entry) { return entry.second; });
    std::printf("texts drawn larger at the largest size at %dx%d: %d of %d\n", int(screen.x), int(screen.y),
                int(grown), int(grew.size()));
    EXPECT_GT(grown * 2, static_cast<long>(grew.size())) << "most texts grow";
  }
  drawing.Reset();
}

}  // namespace
