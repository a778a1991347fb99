/*
 * Checks UI layout, painting, hit testing and pointer events against pixel positions worked out by
 * hand. Rectangles have their origin at the bottom left with y upwards, and a canvas scale turns
 * layout units into pixels. The fixtures build on each other: UiScene supplies a canvas and
 * widgets, and PointerEvents adds an input source, the input phase and an event system. Layout
 * tests read rectangles directly or force a canvas update, painting tests record the draw calls,
 * and event tests queue input, run a frame and compare a shared log. The screen size is shared
 * state too, so UiScene sets it on entry and restores it on exit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputFrameSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/ServiceLocator.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRenderer.h"
#include "platform/headless/HeadlessInput.h"
#include "support/EngineFixture.h"

using platform::Canvas;
using platform::GameObject;
using platform::Image;
using platform::InputEvent;
using platform::Rect;
using platform::RectTransform;
using platform::Vector2;

namespace {

// Allows a thousandth of a pixel, since anchors and canvas scale go through float arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A scene with one screen-space canvas; widgets are made under it by hand.
class UiScene : public testing_support::EngineFixture {
 protected:
  // At 540 x 960 the default canvas has scale 1, so units and pixels agree unless a test changes
  // the screen.
  UiScene() {
    platform::Camera::SetScreenSize({540, 960});
    EmptyScene();
    canvas_ = &MakeCanvas(0);
  }
  // The screen size is set through a static call and would otherwise carry over into the next
  // test.
  ~UiScene() override { platform::Camera::SetScreenSize({540, 960}); }

  // A higher sortOrder draws later and is hit first, whatever the order of creation.
  Canvas& MakeCanvas(int sortOrder) {
    GameObject& object = scene().CreateGameObject("Canvas");
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
  }
  // A null parent means the fixture's canvas. Anchors and pivot stay at their centred defaults, so
  // a 100 x 100 widget covers 220..320 x 430..530 on the 540 x 960 screen, and siblings made this
  // way overlap there.
  RectTransform& Widget(const std::string& name, GameObject* parent = nullptr, Vector2 size = {100, 100}) {
    GameObject& owner = parent ? *parent : canvas_->gameObject();
    GameObject& object = scene().CreateGameObject(name, &owner.transform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    return rect;
  }
  Image& ImageWidget(const std::string& name, GameObject* parent = nullptr, Vector2 size = {100, 100}) {
    return Widget(name, parent, size).gameObject().AddComponent<Image>();
  }

  Canvas* canvas_ = nullptr;
};

// ---------------------------------------------------------------- rectangles

struct RectCase {
  const char* name;
  // sizeDelta is added to the span between the anchors. With anchors at 0 and 1 on a 540 wide
  // screen, -20 gives a width of 520; with both anchors on one point it is the size itself.
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector2 screen;
  // In pixels, after scaling. For TopRightCornerDoubleSize the scale is 2, so x = 1080 - 2 * 10 -
  // 2 * 80 = 900 and y = 1920 - 2 * 10 - 2 * 40 = 1820.
  Rect expectedPixels;
};

class RectLayout : public UiScene, public ::testing::WithParamInterface<RectCase> {};

// The screen size is set before the widget exists, and ScreenRect is read before a canvas update
// is forced, so the rectangle has to be right on demand. The Transform is checked after the
// update.
TEST_P(RectLayout, PlacesTheRectangleInPixelsAtThisScreenSize) {
  const RectCase& c = GetParam();
  platform::Camera::SetScreenSize(c.screen);
  RectTransform& rect = Widget("Widget");
  rect.anchorMin = c.anchorMin;
  rect.anchorMax = c.anchorMax;
  rect.pivot = c.pivot;
  rect.anchoredPosition = c.anchoredPosition;
  rect.sizeDelta = c.sizeDelta;
  ExpectRect(rect.ScreenRect(), c.expectedPixels);

  Canvas::ForceUpdateCanvases();  // the Transform follows the rectangle's centre
  const Vector2 center = c.expectedPixels.center();
  EXPECT_NEAR(rect.transform().position().x, center.x, 1e-3f);
  EXPECT_NEAR(rect.transform().position().y, center.y, 1e-3f);
}

// The reference is 540 x 960 matched half way: 1080 x 1920 doubles everything,
// and the landscape 960 x 540 keeps one unit per pixel (the two ratios cancel).
INSTANTIATE_TEST_SUITE_P(
    AnchorsAndPivots, RectLayout,
    ::testing::Values(
        RectCase{"CentredPortrait", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {540, 960},
                 {220, 455, 100, 50}},
        RectCase{"CentredDoubleSize", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1080, 1920},
                 {440, 910, 200, 100}},
        RectCase{"TopRightCornerPortrait", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {540, 960},
                 {450, 910, 80, 40}},
        RectCase{"TopRightCornerDoubleSize", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {1080, 1920},
                 {900, 1820, 160, 80}},
        RectCase{"StretchedWithMarginPortrait", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {540, 960},
                 {10, 10, 520, 940}},
        RectCase{"StretchedWithMarginLandscape", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {960, 540},
                 {10, 10, 940, 520}},
        RectCase{"TopBandLeftPivotLandscape", {0, 1}, {1, 1}, {0, 1}, {5, 0}, {0, 100}, {960, 540},
                 {5, 440, 960, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The blend is geometric: halfway between ratios 2 and 1 is sqrt(2 * 1), about 1.414, and not the
// average 1.5. With scaling switched off the factor is 1 at the same screen size.
TEST_F(UiScene, ScaleFactorBlendsWidthAndHeightByTheMatch) {
  platform::Camera::SetScreenSize({1080, 960});  // width ratio 2, height ratio 1
  canvas_->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 2.0f);
  canvas_->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 1.0f);
  canvas_->matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas_->scaleFactor(), std::sqrt(2.0f), 1e-5f);
  canvas_->scaleWithScreenSize = false;
  EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 1.0f);
}

TEST_F(UiScene, AChildIsAnchoredInItsParentsRectangle) {
  platform::Camera::SetScreenSize({1080, 1920});
  RectTransform& panel = Widget("Panel", nullptr, {200, 100});  // centred: 170..370 x 430..530 units
  RectTransform& child = Widget("Child", &panel.gameObject(), {20, 10});
  // Anchors and pivot at the bottom left make anchoredPosition the offset between the two
  // bottom-left corners: 170 + 5 = 175 and 430 + 5 = 435.
  child.anchorMin = child.anchorMax = child.pivot = Vector2(0, 0);
  child.anchoredPosition = {5, 5};
  ExpectRect(child.rect(), {175, 435, 20, 10});
  // The same rectangle times the canvas scale of 2; rect() stays in units.
  ExpectRect(child.ScreenRect(), {350, 870, 40, 20});
}

TEST_F(UiScene, ARectangleFollowsItsParentAndCanvasWhenTheHierarchyChanges) {
  platform::Camera::SetScreenSize({1080, 1920});  // the first canvas doubles its units
  RectTransform& panel = Widget("Panel", nullptr, {200, 100});
  RectTransform& child = Widget("Child", &panel.gameObject(), {20, 10});
  child.anchorMin = child.anchorMax = child.pivot = Vector2(0, 0);
  // The panel's corner (170, 430) in units, doubled. It is read before the hierarchy changes, so a
  // rectangle, canvas or parent remembered from here would fail the checks below.
  ExpectRect(child.ScreenRect(), {340, 860, 40, 20});

  Canvas& flat = MakeCanvas(1);
  // A scale of 1 makes the two canvases tell apart: the child measures 20 x 10 pixels here and 40
  // x 20 under the first one.
  flat.scaleWithScreenSize = false;
  child.transform().SetParent(&flat.transform(), false);
  EXPECT_EQ(child.canvas(), &flat);
  EXPECT_EQ(child.parentRect(), flat.GetComponent<RectTransform>());
  ExpectRect(child.ScreenRect(), {0, 0, 20, 10});

  child.transform().SetParent(&panel.transform(), false);
  ExpectRect(child.ScreenRect(), {340, 860, 40, 20});
  // Adding a canvas between the child and the outer canvas changes the child's nearest canvas
  // without reparenting it, so the change must reach descendants as well.
  Canvas& inner = panel.gameObject().AddComponent<Canvas>();  // the panel now covers the screen
  inner.scaleWithScreenSize = false;
  EXPECT_EQ(child.canvas(), &inner);
  ExpectRect(panel.ScreenRect(), {0, 0, 1080, 1920});
  ExpectRect(child.ScreenRect(), {0, 0, 20, 10});
}

TEST_F(UiScene, AWidgetMovedThroughItsTransformKeepsTheNewPlace) {
  // A flying icon is placed and tweened by its world position.
  RectTransform& icon = Widget("Icon", nullptr, {40, 40});
  // Lets the layout place the icon first, so that the position set next differs from a known place
  // and counts as a move.
  Canvas::ForceUpdateCanvases();
  icon.transform().SetPosition({300, 400, 7});
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(icon.ScreenRect().center(), Vector2(300, 400));
  EXPECT_EQ(icon.transform().position(), platform::Vector3(300, 400, 7));
  // The move is written back into the layout: 300 - 270 = 30 and 400 - 480 = -80. Without that,
  // the second update would pull the icon back to the centre.
  EXPECT_EQ(icon.anchoredPosition, Vector2(30, -80));  // from the screen's centre (270, 480)
}

// Counterpart of the previous test: a position set before the RectTransform is added must not turn
// into an anchoredPosition, so the first update centres the widget.
TEST_F(UiScene, AWidgetCreatedAwayFromTheOriginKeepsItsAuthoredRectangle) {
  GameObject& object = scene().CreateGameObject("Late", &canvas_->transform());
  object.transform().SetLocalPosition({123, 45, 0});  // a leftover pose is not a move
  auto& rect = object.AddComponent<RectTransform>();
  rect.sizeDelta = {10, 10};
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(rect.ScreenRect().center(), Vector2(270, 480));
}

// ---------------------------------------------------------------- layout group

struct RowCase {
  platform::TextAnchor alignment;
  // In MiddleCenter the free width is 290 - 115 = 175, half of it 87.5, so the first child starts
  // at 130 + 87.5 = 217.5 and the second 50 + 5 further on, at 272.5.
  float firstX, secondX;  // pixels, left edges
  // Each child is aligned by its own height. At the top edge 526 the 20 high child starts at 506
  // and the 30 high one at 496.
  float firstY, secondY;  // pixels, bottom edges
};

class HorizontalLayout : public UiScene, public ::testing::WithParamInterface<RowCase> {};

TEST_P(HorizontalLayout, PlacesActiveChildrenLeftToRight) {
  RectTransform& row = Widget("Row", nullptr, {300, 100});  // 120..420 x 430..530
  auto& group = row.gameObject().AddComponent<platform::HorizontalLayoutGroup>();
  // Left and top padding differ, and the other two sides keep their defaults, so padding applied
  // to the wrong side would shift the result.
  group.paddingLeft = 10;
  group.paddingTop = 4;
  group.spacing = 5;
  group.childAlignment = GetParam().alignment;
  RectTransform& first = Widget("First", &row.gameObject(), {50, 20});
  // Takes neither width nor spacing. If it counted, the second child would start 70 + 5 = 75
  // pixels further right in the UpperLeft case.
  Widget("Hidden", &row.gameObject(), {70, 70}).gameObject().SetActive(false);
  RectTransform& second = Widget("Second", &row.gameObject(), {60, 30});

  Canvas::ForceUpdateCanvases();
  ExpectRect(first.ScreenRect(), {GetParam().firstX, GetParam().firstY, 50, 20});
  ExpectRect(second.ScreenRect(), {GetParam().secondX, GetParam().secondY, 60, 30});
  // The Transform sits at the centre, half of the width of 60 from the left edge.
  EXPECT_NEAR(second.transform().position().x, GetParam().secondX + 30, 1e-3f);
}

// Row of 50 + 5 + 60 = 115 in the padded area 130..420 x 430..526.
INSTANTIATE_TEST_SUITE_P(Alignments, HorizontalLayout,
                         ::testing::Values(RowCase{platform::TextAnchor::UpperLeft, 130, 185, 506, 496},
                                           RowCase{platform::TextAnchor::MiddleCenter, 217.5f, 272.5f, 468, 463},
                                           RowCase{platform::TextAnchor::LowerRight, 305, 360, 430, 430}));

// ---------------------------------------------------------------- painting

class RecordingPainter : public platform::UiPainter {
 public:
  // One draw call as received. For quads and texts uv stays empty, and the text itself is appended
  // to kind; the sprite object, font size and alignment are not kept.
  struct Call {
    std::string kind;
    Rect rect, uv;
    platform::Color color;
  };
  void DrawQuad(const Rect& rect, const platform::Color& color) override { calls.push_back({"quad", rect, {}, color}); }
  void DrawSprite(const Rect& rect, const platform::Sprite&, const Rect& uv, const platform::Color& tint) override {
    calls.push_back({"sprite", rect, uv, tint});
  }
  void DrawText(const Rect& rect, const std::string& text, float, const platform::Color& color,
                platform::TextAnchor) override {
    calls.push_back({"text:" + text, rect, {}, color});
  }
  std::vector<Call> calls;
};

// The amount as set on the image and the fraction expected on screen, which is the amount clamped
// to 0..1.
struct FillCase {
  float amount;
  float drawn;
};

class HorizontalFill : public UiScene, public ::testing::WithParamInterface<FillCase> {};

TEST_P(HorizontalFill, DrawsTheClampedFractionAndKeepsTheValue) {
  Image& bar = ImageWidget("Bar", nullptr, {200, 20});  // 170..370
  bar.type = Image::Type::HorizontalFill;
  bar.fillAmount = GetParam().amount;
  // Clamping happens when the fraction is read for drawing, so a value such as 1.5 stays stored as
  // it was set.
  EXPECT_FLOAT_EQ(bar.fillAmount, GetParam().amount);
  EXPECT_FLOAT_EQ(bar.DrawnFillFraction(), GetParam().drawn);

  RecordingPainter painter;
  platform::UiRenderer::Paint(painter);
  // An empty bar issues no draw call at all, not one of zero width.
  if (GetParam().drawn == 0) {
    EXPECT_TRUE(painter.calls.empty());
    return;
  }
  ASSERT_EQ(painter.calls.size(), 1u);
  // The left edge stays at 170 and the width scales: an amount of 0.5 draws 170..270.
  ExpectRect(painter.calls[0].rect, {170, 470, 200 * GetParam().drawn, 20});
}

INSTANTIATE_TEST_SUITE_P(Amounts, HorizontalFill,
                         ::testing::Values(FillCase{-0.5f, 0}, FillCase{0, 0}, FillCase{0.5f, 0.5f},
                                           FillCase{0.96f, 0.96f}, FillCase{1, 1}, FillCase{1.5f, 1}));

TEST_F(UiScene, AFillFromTheRightKeepsTheRightEdgeAndItsPartOfTheSprite) {
  platform::Sprite sprite;
  Image& bar = ImageWidget("Bar", nullptr, {200, 20});
  // The image holds a pointer to the local sprite, so the sprite has to live through the Paint
  // call.
  bar.sprite = &sprite;
  bar.type = Image::Type::HorizontalFill;
  bar.fillOrigin = Image::FillOrigin::Right;
  bar.fillAmount = 0.25f;
  bar.color = {1, 0, 0, 0.5f};
  RecordingPainter painter;
  platform::UiRenderer::Paint(painter);
  ASSERT_EQ(painter.calls.size(), 1u);
  EXPECT_EQ(painter.calls[0].kind, "sprite");
  // A quarter of 200 is 50, so the drawn part starts at 370 - 50 = 320. The uv starts at 0.75 to
  // match; starting at 0 would show the wrong quarter of the sprite.
  ExpectRect(painter.calls[0].rect, {320, 470, 50, 20});
  ExpectRect(painter.calls[0].uv, {0.75f, 0, 0.25f, 1});
  EXPECT_EQ(painter.calls[0].color, (platform::Color{1, 0, 0, 0.5f}));
}

TEST_F(UiScene, PaintsCanvasesBySortOrderAndSkipsInactiveWidgets) {
  Canvas& top = MakeCanvas(5);  // made after the first, drawn after it only by its sort order
  // Turns the order around: the canvas created first now has the higher value and must be painted
  // last.
  canvas_->sortOrder = 10;
  ImageWidget("Low", &top.gameObject()).color = {0, 0, 1, 1};
  ImageWidget("High").color = {1, 0, 0, 1};
  ImageWidget("Off").gameObject().SetActive(false);
  RecordingPainter painter;
  platform::UiRenderer::Paint(painter);
  // Two calls for three images, since the inactive one is left out. Their colours identify them
  // because the rectangles coincide.
  ASSERT_EQ(painter.calls.size(), 2u);
  EXPECT_EQ(painter.calls[0].color, (platform::Color{0, 0, 1, 1}));
  EXPECT_EQ(painter.calls[1].color, (platform::Color{1, 0, 0, 1}));
}

// ---------------------------------------------------------------- hit order

TEST_F(UiScene, TheTopmostRaycastTargetUnderThePointerWins) {
  // The widgets below share the centre (270, 480), so what decides a hit is their order and not
  // their position.
  Image& back = ImageWidget("Back");
  Image& child = ImageWidget("Child", &back.gameObject());
  EXPECT_EQ(platform::EventSystem::RaycastTopmost({270, 480}), &child) << "a child is over its parent";

  Image& later = ImageWidget("LaterSibling");
  EXPECT_EQ(platform::EventSystem::RaycastTopmost({270, 480}), &later) << "a later sibling is over an earlier one";

  ImageWidget("Inactive").gameObject().SetActive(false);
  Image& spacer = ImageWidget("NotATarget");
  spacer.raycastTarget = false;
  // The alpha matters to the result: an opaque image without a sprite would take the hit even as a
  // non-target, as the OpaqueImages cases show.
  spacer.color.a = 0;  // a transparent spacer
  Image& disabled = ImageWidget("Disabled");
  disabled.SetEnabled(false);
  EXPECT_EQ(platform::EventSystem::RaycastTopmost({270, 480}), &later) << "inactive, disabled and non-targets let hits through";

  Canvas& above = MakeCanvas(3);
  Canvas& below = MakeCanvas(-1);  // made last, still under the others
  ImageWidget("Below", &below.gameObject());
  Image& onTop = ImageWidget("OnTop", &above.gameObject());
  const auto hits = platform::EventSystem::RaycastAll({270, 480});
  // OnTop, LaterSibling, Child, Back and Below remain; the inactive, disabled and spacer images
  // are absent. The assertion is fatal because hits[4] is read next.
  ASSERT_EQ(hits.size(), 5u);
  EXPECT_EQ(hits[0], &onTop) << "a higher sort order is on top";
  EXPECT_EQ(hits[4]->gameObject().name(), "Below");

  // Outside every widget's rectangle, where a miss gives null.
  EXPECT_EQ(platform::EventSystem::RaycastTopmost({10, 10}), nullptr);
}

// An image that is not a raycast target still takes the hit where it is drawn
// opaque, so a task card or a panel never lets a tap through to the town.
struct OpaqueCase {
  const char* name;
  float alpha;
  bool sprite;
  // A bar takes hits just on its drawn part. At 0.5 the card 220..320 is drawn over 220..270, so x
  // = 230 hits it and x = 300 falls through to the image behind.
  float fillAmount;
  Vector2 point;
  bool takesHit;
};

class OpaqueImages : public UiScene, public ::testing::WithParamInterface<OpaqueCase> {};

TEST_P(OpaqueImages, TakeTheHitWhereTheyAreDrawnOpaque) {
  const OpaqueCase& c = GetParam();
  Image& back = ImageWidget("Back");  // 220..320 x 430..530, a target
  // Made after Back and exactly over it, so a hit the card refuses lands on Back and the test can
  // tell the two results apart.
  Image& card = ImageWidget("Card", nullptr, {100, 100});
  card.raycastTarget = false;
  card.color.a = c.alpha;
  card.type = Image::Type::HorizontalFill;
  card.fillAmount = c.fillAmount;
  platform::Sprite picture;
  // A card with a sprite lets the hit through even at full alpha, as its tint alone does not tell
  // which pixels are opaque.
  if (c.sprite) card.sprite = &picture;
  EXPECT_EQ(platform::EventSystem::RaycastTopmost(c.point), c.takesHit ? static_cast<platform::Graphic*>(&card) : &back);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpaqueImages, ::testing::Values(
    OpaqueCase{"Opaque", 1.0f, false, 1.0f, {270, 480}, true},
    OpaqueCase{"MostlyOpaque", 0.75f, false, 1.0f, {270, 480}, true},
    OpaqueCase{"FaintTint", 0.2f, false, 1.0f, {270, 480}, false},
    OpaqueCase{"TransparentSpacer", 0.0f, false, 1.0f, {270, 480}, false},
    OpaqueCase{"SpriteOfUnknownCoverage", 1.0f, true, 1.0f, {270, 480}, false},
    OpaqueCase{"DrawnPartOfABar", 1.0f, false, 0.5f, {230, 480}, true},
    OpaqueCase{"UndrawnPartOfABar", 1.0f, false, 0.5f, {300, 480}, false},
    OpaqueCase{"EmptyBar", 1.0f, false, 0.0f, {230, 480}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- pointer events

std::vector<std::string> eventLog;

// Logs each callback as a word, so a test can compare the order of events as one list. The fields
// keep just the latest values, which a test reads after the frame it cares about.
class PointerRecorder : public platform::Component, public platform::PointerHandler {
 public:
  void OnPointerDown(platform::PointerEventData&) override { eventLog.push_back("down"); }
  void OnPointerUp(platform::PointerEventData&) override { eventLog.push_back("up"); }
  void OnPointerClick(platform::PointerEventData& data) override {
    eventLog.push_back("click");
    lastPointerId = data.pointerId;
  }
  void OnBeginDrag(platform::PointerEventData& data) override {
    eventLog.push_back("begin");
    beginPosition = data.position;
  }
  void OnDrag(platform::PointerEventData& data) override { eventLog.push_back("drag"); lastDelta = data.delta; }
  void OnEndDrag(platform::PointerEventData&) override { eventLog.push_back("end"); }
  int lastPointerId = 0;
  Vector2 beginPosition{0, 0};
  Vector2 lastDelta{0, 0};
};

// A full-screen surface whose handler sits on its parent (events bubble up),
// a Button at the top, the headless input and the input phase wired in.
class PointerEvents : public UiScene {
 protected:
  // The order of creation matters: the surface comes before the button, so the button lies on top
  // and takes the presses within its rectangle. Presses elsewhere reach the surface and bubble up
  // to the recorder on Hub.
  PointerEvents() : inputScope_(input_) {
    inputTick_ = engine_.AddSystem(platform::FramePhase::Input, frameSystem_);
    events_ = &scene().CreateGameObject("EventSystem").AddComponent<platform::EventSystem>();
    GameObject& surfaceRoot = scene().CreateGameObject("Hub", &canvas_->transform());
    recorder_ = &surfaceRoot.AddComponent<PointerRecorder>();
    RectTransform& surface = Widget("Surface", &surfaceRoot);
    surface.anchorMin = {0, 0};
    surface.anchorMax = {1, 1};
    surface.sizeDelta = {0, 0};
    // Fully transparent, yet it receives presses because raycastTarget keeps its default.
    surface.gameObject().AddComponent<Image>().color = {1, 1, 1, 0};
    Image& look = ImageWidget("Button", nullptr, {100, 50});  // 220..320 x 455..505
    button_ = &look.gameObject().AddComponent<platform::Button>();
    button_->onClick.AddListener([this] { ++clicks_; });
    eventLog.clear();
  }
  // Queues the events and runs one frame.
  void Frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& event : events) input_.Queue(event);
    Step();
  }
  // Returns the log and leaves it empty, so the next call sees just the events that came after
  // this one.
  static std::vector<std::string> Take() { return std::exchange(eventLog, {}); }

  // Declaration order carries the lifetimes. The input exists before the scope that refers to it,
  // and members are destroyed in reverse, so the registration goes before the system it registered
  // and the scope before the input.
  platform::HeadlessInput input_;
  platform::ScopedService<platform::InputService> inputScope_;
  platform::InputFrameSystem frameSystem_;
  platform::SystemRegistration inputTick_;
  platform::EventSystem* events_ = nullptr;
  PointerRecorder* recorder_ = nullptr;
  platform::Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(PointerEvents, ATapIsDownUpThenClickOnTheNearestHandler) {
  Frame({InputEvent::PointerDown({100, 100})});
  EXPECT_EQ(Take(), (std::vector<std::string>{"down"}));
  Frame();
  EXPECT_TRUE(Take().empty());
  // The release is 5 pixels from the press, 3 across and 4 down, too little to become a drag, so
  // the click still follows.
  Frame({InputEvent::PointerUp({103, 96})});
  EXPECT_EQ(Take(), (std::vector<std::string>{"up", "click"}));
  EXPECT_EQ(recorder_->lastPointerId, platform::PointerEventData::kMousePointerId);
}

TEST_F(PointerEvents, AFingerTapTakesTheSamePathWithItsId) {
  Frame({InputEvent::TouchDown(3, {100, 100})});
  Frame({InputEvent::TouchUp(3, {100, 100})});
  EXPECT_EQ(Take(), (std::vector<std::string>{"down", "up", "click"}));
  // The finger's own id comes through to the handler, where the mouse test above sees
  // kMousePointerId.
  EXPECT_EQ(recorder_->lastPointerId, 3);
}

TEST_F(PointerEvents, ADragSendsADragPerMovingFrameAndNeverAClick) {
  Frame({InputEvent::PointerDown({100, 100})});
  // Crossing the threshold sends begin and the first drag in the same frame.
  Frame({InputEvent::PointerMove({120, 100})});
  Frame({InputEvent::PointerMove({140, 100})});
  Frame();  // held still: no drag event
  // Two moves queued for one frame merge into a single drag. Its delta runs from the last reported
  // position (140, 100) to (160, 120), which is (20, 20) and not the last step of (10, 10).
  Frame({InputEvent::PointerMove({150, 110}), InputEvent::PointerMove({160, 120})});
  EXPECT_EQ(recorder_->lastDelta, Vector2(20, 20));  // both moves of the frame
  Frame({InputEvent::PointerUp({160, 120})});
  EXPECT_EQ(Take(), (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "up", "end"}));
  // The position at which the drag was recognised, not the (100, 100) where the pointer went down.
  EXPECT_EQ(recorder_->beginPosition, Vector2(120, 100));
}

struct ThresholdCase {
  const char* name;
  float dpi;  // as the display reports it; 0 when it cannot tell
  // Horizontal travel in pixels between press and release. The pairs sit closely around the limit:
  // 15 and 17 around 160 * 2.5 / 25.4 = 15.7, 45 and 49 around 47.2.
  float distance;
  std::vector<std::string> expected;
};

class DragThreshold : public PointerEvents, public ::testing::WithParamInterface<ThresholdCase> {};

// 2.5 mm of screen: 15.7 pixels at 160 dpi (also for an unknown display), 47.2 at 480 dpi.
TEST_P(DragThreshold, APressTurnsIntoADragOnlyBeyondTheSameMillimetresOnEveryDisplay) {
  // Set before the press, so the whole gesture is judged by this density. The same 17 pixels that
  // start a drag at 160 dpi would remain a tap at 480.
  input_.SetScreenDpi(GetParam().dpi);
  Frame({InputEvent::PointerDown({100, 100})});
  Frame({InputEvent::PointerMove({100 + GetParam().distance, 100})});
  Frame({InputEvent::PointerUp({100 + GetParam().distance, 100})});
  EXPECT_EQ(Take(), GetParam().expected);
}

const std::vector<std::string> kTap{"down", "up", "click"};
// After a drag the release gives up and then end, with no click.
const std::vector<std::string> kDrag{"down", "begin", "drag", "up", "end"};
INSTANTIATE_TEST_SUITE_P(Distances, DragThreshold,
                         ::testing::Values(ThresholdCase{"Tap160", 160, 15, kTap},
                                           ThresholdCase{"Drag160", 160, 17, kDrag},
                                           ThresholdCase{"TapDense", 480, 45, kTap},
                                           ThresholdCase{"DragDense", 480, 49, kDrag},
                                           ThresholdCase{"TapUnknownDisplay", 0, 15, kTap},
                                           ThresholdCase{"DragUnknownDisplay", 0, 17, kDrag}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerEvents, AButtonClicksOnceWhenReleasedOverItAndLooksPressedWhileHeld) {
  Frame({InputEvent::PointerDown({270, 480})});
  EXPECT_TRUE(button_->isPressed());
  // The pressed look comes from the drawn colour, which the button changes while it is held and
  // gives back on release.
  EXPECT_EQ(button_->GetComponent<Image>()->DrawnColor(), button_->pressedColor);
  // Moved by a few pixels but still within 220..320 x 455..505, so it counts as a release over the
  // button.
  Frame({InputEvent::PointerUp({275, 482})});
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(button_->isPressed());
  EXPECT_EQ(button_->GetComponent<Image>()->DrawnColor(), button_->normalColor);
  EXPECT_TRUE(Take().empty()) << "the surface under the button hears nothing";

  Frame({InputEvent::PointerDown({270, 480})});
  // The release happens over the surface, but the press began on the button, so there is no click
  // and the surface's handler gets no up event.
  Frame({InputEvent::PointerUp({100, 100})});  // released elsewhere
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(Take().empty());

  button_->interactable = false;
  Frame({InputEvent::PointerDown({270, 480})});
  Frame({InputEvent::PointerUp({270, 480})});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(PointerEvents, ASwitchedOffEventSystemDeliversNothingUntilSwitchedOn) {
  events_->SetEnabled(false);
  // Being disabled does not unseat it: current() still returns this event system.
  EXPECT_EQ(platform::EventSystem::current(), events_);
  Frame({InputEvent::PointerDown({270, 480})});
  Frame({InputEvent::PointerUp({270, 480})});
  // A drag on the surface after the tap on the button, so that both receivers are shown to stay
  // silent.
  Frame({InputEvent::PointerDown({100, 100})});
  Frame({InputEvent::PointerMove({200, 100})});
  Frame({InputEvent::PointerUp({200, 100})});
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(clicks_, 0);

  events_->SetEnabled(true);
  // A full tap after switching on gives exactly its three events, so nothing from the disabled
  // frames is replayed.
  Frame({InputEvent::PointerDown({100, 100})});
  Frame({InputEvent::PointerUp({100, 100})});
  EXPECT_EQ(Take(), (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PointerEvents, SwitchingOffMidPressForgetsThePress) {
  Frame({InputEvent::PointerDown({270, 480})});
  events_->SetEnabled(false);
  // This release arrives while the system is off and is not delivered, so the press has to be
  // dropped by the switching itself. Otherwise the button would still look held once the system is
  // on again.
  Frame({InputEvent::PointerUp({270, 480})});
  events_->SetEnabled(true);
  // One frame with the system back on, in which a leftover press would have the chance to turn
  // into a click.
  Frame();
  EXPECT_EQ(clicks_, 0);
  EXPECT_FALSE(button_->isPressed());
}

}  // namespace
