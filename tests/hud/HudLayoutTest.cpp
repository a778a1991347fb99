#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>

#include "hud/TaskList.h"
#include "hud/UIManager.h"
#include "platform/ui/PointerEventData.h"
#include "catalogue/Items_data.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/content/SceneFile.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/ui/UiRenderer.h"
#include "platform/sdl/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "support/TweenFixture.h"

using platform::Vector2;

namespace {

// The HUD objects of the default game scene, on their own: camera, canvas, manager,
// and the other canvases named.
platform::Json DefaultHudObjects(const std::vector<std::string>& moreCanvases) {
  std::string path = TOWNSPOT_DEFAULT_ASSETS;
  path += "/scenes/main.json";
  const platform::Json scene = platform::AssetLibrary::ReadJsonFile(path);
  platform::Json hud = platform::Json::array();
  for (const auto& object : scene["objects"])
    if (object["id"] == "ui_camera" || object["id"] == "hud" || object["id"] == "ui_manager" ||
        std::find(moreCanvases.begin(), moreCanvases.end(), object["id"]) != moreCanvases.end())
      hud.push_back(object);
  return hud;
}

// Built before the scene, which the settings canvas reads its switches from.
struct InstalledPrefs {
  platform::MemoryPreferenceStore prefs_;
  platform::ScopedService<platform::PlayerPrefsService> prefsScope_{prefs_};
};

// With the tweens ticking, so that the level-complete panel pops in.
class DefaultHud : protected InstalledPrefs, public testing_support::TweenFixture {
 protected:
  explicit DefaultHud(const std::vector<std::string>& moreCanvases = {})
      : library_(TOWNSPOT_DEFAULT_ASSETS), libraryScope_(library_) {
    platform::SceneFile::Build(DefaultHudObjects(moreCanvases), EmptyScene(), "main.json", library_);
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
    EXPECT_GT(drawn, 15);  // the bar, the counts and at least one card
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

// The shipped HUD with `entries` task cards, as a level of that many models shows it.
class CompactHud : public DefaultHud {
 protected:
  using DefaultHud::DefaultHud;
  void ShowEntries(int entries) {
    UIManager& ui = *platform::FindObjectOfType<UIManager>();
    ui.CleanElements();
    Step();
    for (int k = 0; k < entries; ++k) {
      Items_data entry;
      entry.itemType = static_cast<Generic::EnumClass::ItemType>(1 + k % 30);
      entry.itemTotalCount = 4;
      ui.CreateElement(entry);
    }
  }
  void Show(Vector2 screen) {
    platform::Camera::SetScreenSize(screen);
    platform::Canvas::ForceUpdateCanvases();
  }
  static platform::Rect RectOf(const char* name) {
    const auto* object = platform::FindObjectOfType<UIManager>()->gameObject().scene().Find(name);
    return object->GetComponent<platform::RectTransform>()->ScreenRect();
  }
  static TaskList& Tasks() { return *platform::FindObjectOfType<TaskList>(); }
  static bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f && inner.y + inner.height <= outer.y + outer.height + 0.5f;
  }
  std::vector<platform::Rect> ShownCards() {
    std::vector<platform::Rect> cards;
    for (const auto& element : platform::FindObjectOfType<UIManager>()->element_List)
      if (element->gameObject().activeSelf()) cards.push_back(element->GetComponent<platform::RectTransform>()->ScreenRect());
    return cards;
  }
};

// Portrait phones large and small, and landscape windows.
const Vector2 kLayoutScreens[] = {{540, 960}, {1080, 1920}, {320, 480}, {1280, 720}, {1366, 768}};

std::string Where(int entries, Vector2 screen) {
  return std::to_string(entries) + " entries at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
}

TEST_F(CompactHud, TakesASmallShareOfTheScreenAndFitsEveryNumberOfEntries) {
  for (int entries : {1, 4, 5, 8, 13}) {
    ShowEntries(entries);
    for (Vector2 screen : kLayoutScreens) {
      Show(screen);
      const std::string where = Where(entries, screen);
      const platform::Rect bar = RectOf("TopBar");
      if (screen.y > screen.x) {
        EXPECT_LE(screen.y - bar.y, 0.16f * screen.y) << where;
        EXPECT_GE(bar.width, 0.95f * screen.x) << where;
      } else {
        EXPECT_LE(bar.x + bar.width, 0.22f * screen.x) << where;
        EXPECT_GE(bar.height, 0.95f * screen.y) << where;
      }
      const std::vector<platform::Rect> cards = ShownCards();
      ASSERT_FALSE(cards.empty()) << where;
      EXPECT_GE(Tasks().cardScale(), 0.7f - 1e-4f) << where;
      for (const platform::Rect& card : cards) EXPECT_TRUE(Inside(card, RectOf("Tasks"))) << where;
      for (std::size_t i = 1; i < cards.size(); ++i) {  // no two cards overlap
        const platform::Rect& a = cards[i - 1];
        const platform::Rect& b = cards[i];
        EXPECT_TRUE(a.x + a.width <= b.x + 0.5f || b.y + b.height <= a.y + 0.5f) << where;
      }
      // Up to five entries show whole, without scrolling, on every screen.
      if (entries <= 5) {
        EXPECT_EQ(cards.size(), static_cast<std::size_t>(entries)) << where;
      }
      ExpectAllOnScreen(screen);
    }
  }
}

// The HUD, the settings canvas and the level list as the game shows them, with
// `entries` task cards and the panels closed.
class ScreenShare : public CompactHud {
 protected:
  ScreenShare() : CompactHud({"settings", "level_list"}) {}
  static platform::Rect RectIn(const platform::Scene& scene, const char* name) {
    return scene.Find(name)->GetComponent<platform::RectTransform>()->ScreenRect();
  }
  static bool Under(const platform::Transform& node, const char* rootName) {
    for (const platform::Transform* at = &node; at; at = at->parent())
      if (at->gameObject().name() == rootName) return true;
    return false;
  }
  // Portrait: the share of the height taken from the top by every graphic drawn
  // in the upper half. Landscape: the share of the width taken by the column.
  static float Share(Vector2 screen) {
    const bool portrait = screen.y > screen.x;
    float share = 0;
    for (platform::Canvas* canvas : platform::Canvas::ActiveCanvasesInDrawOrder())
      canvas->VisitGraphics([&](platform::Graphic& graphic) {
        const platform::Rect rect = graphic.DrawnRect();
        if (portrait && rect.y + rect.height > screen.y / 2)
          share = std::max(share, (screen.y - rect.y) / screen.y);
        else if (!portrait && Under(graphic.transform(), "TopBar"))
          share = std::max(share, (rect.x + rect.width) / screen.x);
      });
    return share;
  }
  static bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
  }
};

TEST_F(ScreenShare, EverythingAlongTheTopOrSideStaysInItsShareWithTheHintButtonAtFullTouchSize) {
  const platform::Scene& scene = platform::FindObjectOfType<UIManager>()->gameObject().scene();
  for (int entries : {1, 5, 13}) {
    ShowEntries(entries);
    for (Vector2 screen : kLayoutScreens) {
      Show(screen);
      const std::string where = Where(entries, screen);
      const float share = Share(screen);
      std::printf("%-22s %s share %.1f %%\n", where.c_str(), screen.y > screen.x ? "height" : "width", 100 * share);
      EXPECT_LE(share, screen.y > screen.x ? 0.16f : 0.22f) << where;
      // The hint button as large as the gear, on screen, and clear of the cards and the other buttons.
      const platform::Rect hint = RectIn(scene, "HintButton"), gear = RectIn(scene, "SettingsButton");
      EXPECT_GE(hint.width, gear.width - 0.5f) << where;
      EXPECT_GE(hint.height, gear.height - 0.5f) << where;
      EXPECT_TRUE(Inside(hint, {0, 0, screen.x, screen.y})) << where;
      for (const platform::Rect& other : ShownCards()) EXPECT_FALSE(Overlap(hint, other)) << where;
      for (const char* other : {"Tasks", "SettingsButton", "LevelListButton"})
        EXPECT_FALSE(Overlap(hint, RectIn(scene, other))) << where << ": " << other;
    }
  }
}

TEST_F(CompactHud, DraggingAlongAFullRowOrColumnBringsEveryCardIntoView) {
  ShowEntries(13);
  for (Vector2 screen : {Vector2{320, 480}, Vector2{1280, 720}}) {
    Show(screen);
    const bool column = screen.x > screen.y;
    TaskList& tasks = Tasks();
    ASSERT_LT(tasks.shownCount(), 13u);
    platform::PointerEventData drag;
    tasks.OnBeginDrag(drag);
    // Small steps, as a finger moves, towards the end of the list and then back.
    drag.delta = column ? Vector2{0, 6} : Vector2{-6, 0};
    for (int step = 0; step < 400; ++step) tasks.OnDrag(drag);
    Show(screen);
    EXPECT_EQ(tasks.firstShown() + tasks.shownCount(), 13u);
    EXPECT_EQ(platform::FindObjectOfType<UIManager>()->element_List.back()->gameObject().activeSelf(), true);
    drag.delta = drag.delta * -1.0f;
    for (int step = 0; step < 400; ++step) tasks.OnDrag(drag);
    Show(screen);
    EXPECT_EQ(tasks.firstShown(), 0u);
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
