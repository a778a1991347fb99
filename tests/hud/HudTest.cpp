/*
 * Runs the HUD's UIManager inside a small JSON-built scene and checks what a player would see:
 * task counts and markers, the progress bar, the icon that flies to a task, and the level-complete
 * panel. The builder functions produce the scene and two templates; the Hud fixture registers the
 * templates, loads the scene and steps one frame before a test body starts. From there a test
 * calls ui(), steps frames of a chosen length and reads the results back from components found by
 * name or type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "hud/Element.h"
#include "hud/ImageMove.h"
#include "hud/UIManager.h"
#include "catalogue/Items_data.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputFrameSystem.h"
#include "platform/content/SceneFile.h"
#include "platform/ui/Text.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessInput.h"
#include "support/TweenFixture.h"

using Generic::EnumClass;
using platform::GameObject;
using platform::Ref;
using platform::Vector2;
using platform::Vector3;

namespace {

// Twenty frames make a second, so the checkpoints of the flight test fall on whole frames: 0.4 s
// is frame 8 and 1.15 s is frame 23.
constexpr float kStep = 0.05f;

// Puts an 80 by 80 RectTransform in front of the given components, so Plain("Image") ends up as
// RectTransform, Image. The components must be a JSON array, because inserting at an iterator
// throws on other types.
platform::Json Widget(const std::string& id, const std::string& name, platform::Json components,
                      platform::Json children = platform::Json::array()) {
  platform::Json rect = {{"type", "RectTransform"}, {"sizeDelta", {80, 80}}};
  components.insert(components.begin(), rect);
  return {{"id", id}, {"name", name}, {"components", components}, {"children", children}};
}
platform::Json Plain(const std::string& type) { return platform::Json::array({{{"type", type}}}); }
platform::Json Label() { return platform::Json::array({{{"type", "Text"}, {"text", "-"}}}); }

// A task element with a third marker, which must only ever be hidden.
platform::Json TaskTemplate() {
  // The tests index status by position: 0 is the ring shown while in progress, 1 the check shown
  // when complete, 2 the spare. The # references name the ids of the children built below.
  return Widget("task", "Task",
                platform::Json::array({{{"type", "Element"},
                                        {"item_Image", "#icon"},
                                        {"currentCount_text", "#found"},
                                        {"totalCount_text", "#total"},
                                        {"status", {"#ring", "#check", "#spare"}}}}),
                {Widget("icon", "Icon", Plain("Image")), Widget("found", "Found", Label()),
                 Widget("total", "Total", Label()), Widget("ring", "Ring", Plain("Image")),
                 Widget("check", "Check", Plain("Image")), Widget("spare", "Spare", Plain("Image"))});
}

platform::Json FlyingIconTemplate() {
  return Widget("fly", "FlyingIcon",
                platform::Json::array({{{"type", "Image"}, {"raycastTarget", false}}, {{"type", "ImageMove"}}}));
}

// The HUD as the game scene authors it, reduced to what UIManager references.
platform::Json HudScene() {
  platform::Json fill = {{"id", "fill"}, {"name", "Fill"},
                         {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}, {"imageType", 1}, {"fillAmount", 0.25}}}}};
  // Depth 7 is a z that no other object here is given, which lets the flight test tell that an
  // icon took it from its parent. Anchors from 0 to 1 with a zero sizeDelta stretch the rect over
  // its whole parent.
  platform::Json icons = {{"id", "icons"}, {"name", "Icons"}, {"position", {0, 0, 7}},
                          {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                           {"sizeDelta", {0, 0}}}}}};
  platform::Json next = Widget("next", "Next", platform::Json::array({{{"type", "Image"}}, {{"type", "Button"}}}));
  platform::Json panel = {{"id", "panel"}, {"name", "Panel"}, {"children", {next}},
                          {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                           {"sizeDelta", {0, 0}}}}}};
  platform::Json tasks = {{"id", "tasks"}, {"name", "Tasks"},
                          {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {0, 300}},
                                           {"sizeDelta", {400, 100}}},
                                          {{"type", "HorizontalLayoutGroup"}}}}};
  platform::Json canvas = {{"id", "hud"}, {"name", "HUD"},
                           {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"worldCamera", "#uicam"}}}},
                           {"children", {tasks, fill, Widget("found", "Found", Label()), Widget("total", "Total", Label()),
                                         icons, panel}}};
  platform::Json camera = {{"id", "uicam"}, {"name", "UICamera"},
                           {"components", {{{"type", "Camera"}, {"orthographic", true}, {"nearClipPlane", 0.3},
                                            {"farClipPlane", 1000}}}}};
  // References come in two kinds: # points to an object id in this scene, @ to a template name as
  // the Hud constructor registers it. The strings must match on both sides.
  platform::Json manager = {{"id", "ui"}, {"name", "UIManager"},
                            {"components", {{{"type", "UIManager"},
                                             {"element_prefab", "@hudtest/task"},
                                             {"element_prefab_parent", "#tasks"},
                                             {"fillUpImage", "#fill"},
                                             {"currentCount_Text", "#found"},
                                             {"totalCount_Text", "#total"},
                                             {"levelCompletePanel", "#panel"},
                                             {"NextBtn", "#next"},
                                             {"camera_ui", "#uicam"},
                                             {"ImagePrefab", "@hudtest/fly"},
                                             {"ImageParent", "#icons"}}}}};
  platform::Json events = {{"id", "events"}, {"name", "EventSystem"}, {"components", Plain("EventSystem")}};
  return platform::Json::array({camera, canvas, manager, events});
}

// The HUD scene as scene 0, with tweens, input and the UI event system ticking
// as the game's composition root ticks them. Counts how often scene 0 is built.
class Hud : public testing_support::TweenFixture {
 protected:
  // The scene builder is handed to the base before this class's members exist, so it must not run
  // until LoadSceneNow below calls for it. By then assets_ holds both templates that the manager
  // names.
  Hud() : TweenFixture([this](int, platform::Scene& scene) { BuildHud(scene); }), inputScope_(input_) {
    assets_.AddTemplate("hudtest/task", TaskTemplate());
    assets_.AddTemplate("hudtest/fly", FlyingIconTemplate());
    inputTick_ = engine_.AddSystem(platform::FramePhase::Input, inputFrame_);
    engine_.LoadSceneNow(0);
    Step();  // Start hooks
  }
  void BuildHud(platform::Scene& scene) {
    ++hudBuilds_;
    platform::SceneFile::Build(HudScene(), scene, "hud-test", assets_);
  }

  // Looks the manager up on each call, so it finds the new one after a reload. It dereferences the
  // result and therefore needs a loaded HUD scene.
  UIManager& ui() { return *platform::FindObjectOfType<UIManager>(); }
  // Returns the first T whose object has this name. The true argument brings in inactive objects,
  // which the hidden Panel needs to be found; a missing name throws, so the test fails there
  // instead of going on.
  template <class T>
  T& Named(const std::string& name) {
    for (T* found : scene().FindObjectsOfType<T>(true))
      if (found->gameObject().name() == name) return *found;
    throw std::logic_error("no " + name);
  }

  // The counter in the asset name gives each entry a sprite of its own, so comparing pointers
  // tells entries apart. The library takes ownership of the sprite, so an entry must not be used
  // after assets_ is gone.
  Items_data Entry(EnumClass::ItemType type, int stored, int total) {
    Items_data entry;
    entry.itemType = type;
    entry.itemTotalCount = total;
    entry.itemImage = static_cast<platform::Sprite*>(&assets_.Add(
        "hudtest/sprite" + std::to_string(nextSprite_++), std::make_unique<platform::Sprite>()));
    entry.SetItemCurrentCount(stored);
    return entry;
  }

  static std::vector<bool> Markers(const Element& element) {
    std::vector<bool> shown;
    for (const auto& marker : element.status) shown.push_back(marker->activeSelf());
    return shown;
  }

  // A queued event takes effect when the Input phase of a frame runs, hence the step. The same
  // frame lets the layout place new elements before a test reads their positions.
  void PointerAt(Vector2 at) {
    input_.Queue(platform::InputEvent::PointerMove(at));
    Step(1, kStep);
  }

  // Members are destroyed in reverse order, so the tick registration goes before inputFrame_ and
  // the service scope before input_, the objects they refer to. Keep this order.
  platform::HeadlessInput input_;
  platform::ScopedService<platform::InputService> inputScope_;
  platform::InputFrameSystem inputFrame_;
  platform::SystemRegistration inputTick_;
  int hudBuilds_ = 0;
  int nextSprite_ = 0;
};

const std::vector<bool> kInProgress{true, false, false};
const std::vector<bool> kComplete{false, true, false};

// ---------------------------------------------------------------- task elements

TEST_F(Hud, AnElementShowsItsCountsAndSwitchesToCompleteCappedAtTheTotal) {
  ui().CreateElement(Entry(EnumClass::ItemType::type4, 2, 5));
  ASSERT_EQ(ui().element_List.size(), 1u);
  Element& element = *ui().element_List[0];
  EXPECT_EQ(element._itemType, EnumClass::ItemType::type4);
  EXPECT_EQ(element.currentCount_text->text, "2");
  EXPECT_EQ(element.totalCount_text->text, "/5");
  EXPECT_EQ(Markers(element), kInProgress);
  EXPECT_NE(element.item_Image->sprite, nullptr);

  struct Case {
    int found;
    const char* shown;
    std::vector<bool> markers;
  };
  // The cases run in sequence on one element. 7 of 5 is shown as 5, and the 3 that follows must
  // bring back the first marker after completion. A negative count is shown as it is: there is a
  // cap at the total but no floor at zero.
  for (const Case& c : {Case{4, "4", kInProgress}, Case{5, "5", kComplete}, Case{7, "5", kComplete},
                        Case{3, "3", kInProgress}, Case{-1, "-1", kInProgress}}) {
    ui().SetElementCurrentCount(EnumClass::ItemType::type4, c.found);
    EXPECT_EQ(element.currentCount_text->text, c.shown) << "found " << c.found;
    EXPECT_EQ(Markers(element), c.markers) << "found " << c.found;
  }
}

TEST_F(Hud, AnEntryStoredAsCompleteStartsCompleteAndElementsKeepEntryOrder) {
  ui().CreateElement(Entry(EnumClass::ItemType::type1, 9, 3));
  ui().CreateElement(Entry(EnumClass::ItemType::type2, 0, 3));
  ASSERT_EQ(ui().element_List.size(), 2u);
  Element& done = *ui().element_List[0];
  EXPECT_EQ(done.currentCount_text->text, "3");
  EXPECT_EQ(done.totalCount_text->text, "/3");
  EXPECT_EQ(Markers(done), kComplete);
  EXPECT_EQ(Markers(*ui().element_List[1]), kInProgress);

  // Each element is the container's next child, in entry order.
  GameObject& tasks = Named<platform::RectTransform>("Tasks").gameObject();
  ASSERT_EQ(tasks.transform().childCount(), 2);
  EXPECT_EQ(&tasks.transform().GetChild(0)->gameObject(), &done.gameObject());
  EXPECT_EQ(&tasks.transform().GetChild(1)->gameObject(), &ui().element_List[1]->gameObject());
}

TEST_F(Hud, ExactlyOneMarkerShowsWhateverWasShownBefore) {
  ui().CreateElement(Entry(EnumClass::ItemType::type1, 0, 2));
  Element& element = *ui().element_List[0];
  // A fixed seed makes a failing round repeatable. The random flags set beforehand may leave no
  // marker on or several, so SetStatus has to set all three and cannot just switch the previous
  // one off.
  platform::Random::Seed(77);
  for (int round = 0; round < 40; ++round) {
    for (const auto& marker : element.status) marker->SetActive(platform::Random::Range(0, 2) == 1);
    const int v = platform::Random::Range(0, 2);
    element.SetStatus(v);
    std::vector<bool> expected(3, false);
    expected[static_cast<std::size_t>(v)] = true;
    ASSERT_EQ(Markers(element), expected) << "round " << round;
  }
}

TEST_F(Hud, WithTwoElementsOfOneModelOnlyTheFirstIsUpdatedAndFlownTo) {
  ui().CreateElement(Entry(EnumClass::ItemType::type7, 0, 3));
  ui().CreateElement(Entry(EnumClass::ItemType::type7, 0, 3));
  Step(1, kStep);  // the layout places the two elements apart
  Element& first = *ui().element_List[0];
  Element& second = *ui().element_List[1];
  // Guards the last check: if both elements sat at one point, the flight target could not tell the
  // first from the second.
  ASSERT_NE(first.transform().position(), second.transform().position());

  ui().SetElementCurrentCount(EnumClass::ItemType::type7, 2);
  EXPECT_EQ(first.currentCount_text->text, "2");
  EXPECT_EQ(second.currentCount_text->text, "0");

  ui().ShowFloatingCar(nullptr, EnumClass::ItemType::type7);
  ImageMove* icon = scene().FindObjectOfType<ImageMove>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->flightTarget(), first.transform().position());
}

TEST_F(Hud, CleaningEmptiesTheListAtOnceAndRemovesTheElementsAtTheEndOfTheFrame) {
  ui().CleanElements();
  EXPECT_TRUE(ui().element_List.empty());

  ui().CreateElement(Entry(EnumClass::ItemType::type1, 0, 3));
  ui().CreateElement(Entry(EnumClass::ItemType::type2, 0, 3));
  // The refs are taken before cleaning because the list is empty afterwards. A Ref tests false
  // once its object is destroyed, so it can still be asked after the frame ends, where a raw
  // pointer would dangle.
  std::vector<Ref<GameObject>> objects;
  for (const auto& element : ui().element_List) objects.emplace_back(element->gameObject());
  ui().CleanElements();
  EXPECT_TRUE(ui().element_List.empty());
  for (const auto& object : objects) EXPECT_TRUE(object) << "still there until the end of the frame";
  Step(1, kStep);
  for (const auto& object : objects) EXPECT_FALSE(object);
  EXPECT_EQ(Named<platform::RectTransform>("Tasks").transform().childCount(), 0);
}

// ---------------------------------------------------------------- progress bar

TEST_F(Hud, TheProgressBarFillsToTheFoundShareOfTheLevelsTotal) {
  auto& fill = Named<platform::Image>("Fill");
  EXPECT_FLOAT_EQ(fill.fillAmount, 0.25f) << "authored state until the first update";
  struct Case {
    int found, total;
    float fraction, drawn;
  };
  // Out-of-range counts clamp the bar but not the labels: 12 of 9 gives a full bar and the text
  // 12, and -2 of 9 an empty bar and the text -2. A total of 0 counts as full.
  for (const Case& c : {Case{9, 9, 1.0f, 1.0f}, Case{3, 9, 1.0f / 3, 1.0f / 3}, Case{15, 30, 0.5f, 0.5f},
                        Case{0, 9, 0.0f, 0.0f}, Case{12, 9, 1.0f, 1.0f}, Case{-2, 9, 0.0f, 0.0f},
                        Case{0, 0, 1.0f, 1.0f}}) {
    ui().UpdateProgressUI(c.found, c.total);
    // Task elements carry labels with these same names, so the lookup is unambiguous because this
    // test creates no element.
    EXPECT_EQ(Named<platform::Text>("Found").text, std::to_string(c.found));
    EXPECT_EQ(Named<platform::Text>("Total").text, std::to_string(c.total));
    EXPECT_FLOAT_EQ(fill.fillAmount, c.fraction) << c.found << " of " << c.total;
    EXPECT_FLOAT_EQ(fill.DrawnFillFraction(), c.drawn) << c.found << " of " << c.total;
  }
}

// ---------------------------------------------------------------- flying icon

TEST_F(Hud, AFlyingIconGrowsFliesToItsElementAndIsRemovedAfterwards) {
  ui().CreateElement(Entry(EnumClass::ItemType::type3, 0, 3));
  PointerAt({100, 200});
  const Vector3 elementAt = ui().element_List[0]->transform().position();

  Items_data entry = Entry(EnumClass::ItemType::type3, 0, 3);
  ui().ShowFloatingCar(entry.itemImage, EnumClass::ItemType::type3);
  ImageMove* move = scene().FindObjectOfType<ImageMove>();
  ASSERT_NE(move, nullptr);
  Ref<GameObject> icon(move->gameObject());
  EXPECT_EQ(icon->transform().parent(), &Named<platform::RectTransform>("Icons").transform());
  EXPECT_EQ(icon->GetComponent<platform::Image>()->sprite, entry.itemImage);
  const Vector3 start = icon->transform().position();
  EXPECT_NEAR(start.x, 100, 1e-3f);
  EXPECT_NEAR(start.y, 200, 1e-3f);
  EXPECT_NEAR(start.z, 7, 1e-3f) << "the icon takes its parent's depth";
  EXPECT_EQ(move->flightTarget(), elementAt);

  // Adding 0.5 before the cast rounds to the nearest frame, so 0.15 / 0.05 gives 3 even if the
  // division comes out slightly below.
  auto frames = [&](float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f), kStep); };
  frames(0.4f);
  // Flight and growth run side by side with different lengths: one second to the target, 0.8 s
  // from scale 1 to 2. After 0.4 s that makes 40 percent of the way and a scale of 1 + 0.4 / 0.8 =
  // 1.5.
  const Vector3 twoFifths = start + (elementAt - start) * 0.4f;
  EXPECT_NEAR(icon->transform().position().x, twoFifths.x, 0.5f) << "linear flight";
  EXPECT_NEAR(icon->transform().position().y, twoFifths.y, 0.5f);
  EXPECT_NEAR(icon->transform().localScale().x, 1.5f, 0.01f);

  frames(0.4f);  // 0.8 s
  EXPECT_NEAR(icon->transform().localScale().x, 2.0f, 1e-3f);
  EXPECT_NEAR(icon->transform().localScale().z, 2.0f, 1e-3f);
  EXPECT_GT(glm::distance(icon->transform().position(), elementAt), 1.0f);

  frames(0.2f);  // 1.0 s
  EXPECT_LT(glm::distance(icon->transform().position(), elementAt), 1e-2f);
  // The removal is pinned between 1.15 s and 1.25 s, a short stay after the arrival at 1.0 s.
  frames(0.15f);  // 1.15 s
  EXPECT_TRUE(icon) << "lingers at the element";
  frames(0.1f);  // 1.25 s
  EXPECT_FALSE(icon);
}

TEST_F(Hud, AFlyingIconStandsStillWhileTimeIsStopped) {
  ui().CreateElement(Entry(EnumClass::ItemType::type3, 0, 3));
  PointerAt({300, 100});
  platform::Time::SetTimeScale(0);
  ui().ShowFloatingCar(nullptr, EnumClass::ItemType::type3);
  Ref<GameObject> icon(scene().FindObjectOfType<ImageMove>()->gameObject());
  // Sixty frames are 3 s of real time, well over the 1.25 s after which a running icon is gone, so
  // an icon on real time would fail here.
  Step(60, kStep);
  ASSERT_TRUE(icon);
  EXPECT_NEAR(icon->transform().position().x, 300, 1e-3f);
  EXPECT_NEAR(icon->transform().position().y, 100, 1e-3f);
  EXPECT_EQ(icon->transform().localScale(), Vector3(1, 1, 1));

  platform::Time::SetTimeScale(1);
  // The cast truncates, but even 25 frames make 1.25 s, which is enough for the flight, the stay
  // and the removal.
  Step(static_cast<int>(1.3f / kStep), kStep);
  EXPECT_FALSE(icon) << "flies on once time runs again";
}

TEST_F(Hud, AModelWithoutElementLaunchesNoIconAndChangesNothing) {
  ui().CreateElement(Entry(EnumClass::ItemType::type3, 1, 3));
  // No element has type9, so both calls must return without effect: the type3 count keeps its
  // stored 1 and no icon appears.
  ui().SetElementCurrentCount(EnumClass::ItemType::type9, 3);
  ui().ShowFloatingCar(nullptr, EnumClass::ItemType::type9);
  EXPECT_EQ(ui().element_List[0]->currentCount_text->text, "1");
  EXPECT_EQ(scene().FindObjectOfType<ImageMove>(), nullptr);
}

// ---------------------------------------------------------------- level-complete panel

TEST_F(Hud, ThePanelStartsHiddenShowsOnCompletionAndNextLoadsTheGameSceneAnew) {
  // This reference belongs to the first HUD. After the reload the panel is looked up again, since
  // the old object goes with its scene.
  GameObject& panel = Named<platform::RectTransform>("Panel").gameObject();
  EXPECT_FALSE(panel.activeSelf());
  ui().LevelCompletePanelActive();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(hudBuilds_, 1);

  platform::Time::SetTimeScale(0);  // as the completion check leaves it
  const Vector2 nextAt = Named<platform::Button>("Next").GetComponent<platform::RectTransform>()->ScreenRect().center();
  // Press and release go into separate frames to form a click. The scene has been rebuilt by the
  // end of the release frame, while the new panel is hidden after one more.
  input_.Queue(platform::InputEvent::PointerDown(nextAt));
  Step(1, kStep);
  input_.Queue(platform::InputEvent::PointerUp(nextAt));
  Step(1, kStep);
  EXPECT_EQ(hudBuilds_, 2);
  Step(1, kStep);  // the fresh HUD's start step
  EXPECT_FALSE(Named<platform::RectTransform>("Panel").gameObject().activeSelf()) << "a fresh HUD";
  platform::Time::SetTimeScale(1);
}

}  // namespace
