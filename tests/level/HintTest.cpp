#include <gtest/gtest.h>

#include "ShippedTown.h"
#include "generic/AccessibilityPrefs.h"
#include "input/DragCamera2D.h"
#include "level/HintGuide.h"
#include "level/IdleNudge.h"
#include "level/Landmark.h"
#include "platform/core/Time.h"
#include "platform/scene/GizmoDrawer.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {

using level_test::ShippedTown;
using platform::Vector2;
using platform::Vector3;

class Hints : public ShippedTown {
 protected:
  HintGuide& guide() { return *scene().FindObjectOfType<HintGuide>(); }
  IdleNudge& nudge() { return *scene().FindObjectOfType<IdleNudge>(); }
  Vector2 HintButton() { return CentreOf("HintButton"); }
  float Glow(Item& vehicle) { return vehicle.GetComponent<platform::ShapeRenderer>()->highlight.a; }

  // On screen and under none of the HUD's pieces: checked against the HUD's
  // own rectangles, not the guide's idea of the free area.
  bool PlainlySeen(const Vector3& world) {
    const Vector3 at = camera().WorldToScreenPoint(world);
    const Vector2 screen = platform::Camera::ScreenSize();
    if (at.z <= 0 || at.x < 0 || at.y < 0 || at.x >= screen.x || at.y >= screen.y) return false;
    for (const char* piece : {"TopBar", "HintStrip", "HintButton", "SettingsButton"})
      if (Object(piece).GetComponent<platform::RectTransform>()->ScreenRect().Contains(Vector2(at))) return false;
    return true;
  }
  // Every vehicle of the first wanted model stands at `where`, the rest far off.
  Item& OnlyFirstModelAt(const Vector3& where) {
    const auto& first = game()._currentLvl.items.front();
    for (const auto& item : game().vehicle_List)
      if (item) item->transform().SetPosition(Vector3(5000, 0, 5000));
    for (const auto& item : first.item_list) item->transform().SetPosition(where);
    return *first.item_list.front();
  }
  std::string ClueShown() { return Object("ClueLine").activeInHierarchy() ? Object("ClueLine").GetComponentInChildren<platform::Text>()->text : ""; }
};

// A stuck player presses three times, a second apart, wherever the vehicle is and
// however the screen is turned: the clue names the model and its place, the glide
// leaves the vehicle plainly in view, and it glows while the camera keeps it there.
TEST_F(Hints, ThreePressesLeadFromAClueToTheVehicleGlowingInViewWithinTenSeconds) {
  struct Case {
    Vector2 screen;
    Vector3 vehicleAt;
  };
  const Case cases[] = {{{540, 960}, {-66, 0, -66}}, {{540, 960}, {66, 0, 66}}, {{540, 960}, {-66, 0, 60}},
                        {{960, 540}, {66, 0, -66}},  {{960, 540}, {-66, 0, 66}}, {{960, 540}, {-66, 0, -66}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " at " << c.vehicleAt.x << "," << c.vehicleAt.z);
    platform::Camera::SetScreenSize(c.screen);
    platform::PlayerPrefs::SetInt(HintGuide::StoredCharges, 1);
    engine_.LoadSceneNow(0);
    Step(2);
    Item& vehicle = OnlyFirstModelAt(c.vehicleAt);
    Step();
    ASSERT_FALSE(PlainlySeen(c.vehicleAt)) << "the case starts with the vehicle out of view";

    const float firstPress = platform::Time::time();
    Tap(HintButton());
    ASSERT_EQ(guide().step(), HintGuide::Step::Clue);
    ASSERT_EQ(guide().target(), &vehicle);
    EXPECT_EQ(guide().charges(), 0);
    const Landmark* nearest = nullptr;
    for (const Landmark* landmark : scene().FindObjectsOfType<Landmark>())
      if (!nearest || glm::distance(landmark->transform().position(), c.vehicleAt) <
                          glm::distance(nearest->transform().position(), c.vehicleAt))
        nearest = landmark;
    const std::string name = game()._uiManger->element_List.front()->name_text->text;
    EXPECT_EQ(ClueShown(), name + " " + nearest->place);
    EXPECT_FALSE(PlainlySeen(c.vehicleAt)) << "a clue moves nothing";

    Step(60);
    Tap(HintButton());
    EXPECT_EQ(guide().step(), HintGuide::Step::Glide);
    Step(60);
    EXPECT_TRUE(PlainlySeen(vehicle.transform().position())) << "the glide brought it into view";
    Tap(HintButton());
    EXPECT_EQ(guide().step(), HintGuide::Step::Pulse);
    Step(3);
    EXPECT_GT(Glow(vehicle), 0.1f);
    EXPECT_TRUE(PlainlySeen(vehicle.transform().position()));
    EXPECT_LT(platform::Time::time() - firstPress, 10.0f);

    // The camera keeps a moving vehicle in view while it glows.
    for (int frame = 0; frame < 100; ++frame) {
      vehicle.transform().SetPosition(vehicle.transform().position() + Vector3(0.08f, 0, 0.08f));
      Step();
      ASSERT_TRUE(PlainlySeen(vehicle.transform().position())) << "frame " << frame;
    }
    Step(30);
    EXPECT_EQ(guide().step(), HintGuide::Step::None);
    EXPECT_EQ(Glow(vehicle), 0.0f) << "the glow ends after two seconds";
  }
}

// With reduce motion the glide pans no faster than the gentle pace: the camera's
// rig moves at most that many view widths a second, and still gets there.
TEST_F(Hints, WithReduceMotionTheGlidePansAtAGentlePace) {
  platform::PlayerPrefs::SetInt(std::string(AccessibilityPrefs::reduceMotion), 1);
  platform::PlayerPrefs::SetInt(HintGuide::StoredCharges, 1);
  engine_.LoadSceneNow(0);
  Step(2);
  Item& vehicle = OnlyFirstModelAt({66, 0, 66});
  Step();
  Tap(HintButton());
  Tap(HintButton());
  ASSERT_EQ(guide().step(), HintGuide::Step::Glide);
  const float viewWidth = glm::length(GroundUnder({0, 480}) - GroundUnder({540, 480}));
  Vector3 last = scene().FindObjectOfType<DragCamera2D>()->transform().position();
  float fastest = 0;
  for (int frame = 0; frame < 400 && !PlainlySeen(vehicle.transform().position()); ++frame) {
    Step();
    const Vector3 now = scene().FindObjectOfType<DragCamera2D>()->transform().position();
    fastest = std::max(fastest, glm::length(now - last) / platform::Time::deltaTime() / viewWidth);
    last = now;
  }
  EXPECT_TRUE(PlainlySeen(vehicle.transform().position()));
  EXPECT_GT(fastest, 0.0f);
  EXPECT_LE(fastest, AccessibilityPrefs::GentlePanPace * 1.6f) << "an eased glide peaks at about 1.5 times its mean pace";
}

TEST_F(Hints, EachNewHintMovesToTheNextWantedModelAndFindingTheVehicleEndsIt) {
  platform::PlayerPrefs::SetInt(HintGuide::StoredCharges, 3);
  engine_.LoadSceneNow(0);
  Step(2);
  const auto& items = game()._currentLvl.items;
  ASSERT_GE(items.size(), 2u);
  Tap(HintButton());
  EXPECT_EQ(guide().model(), items[0].itemType);
  // The debug view rings the hinted vehicle.
  platform::RecordingGizmoDrawer gizmos;
  guide().OnDrawGizmos(gizmos);
  ASSERT_EQ(gizmos.spheres.size(), 1u);
  EXPECT_EQ(gizmos.spheres[0].center, guide().target()->transform().position());
  // Found by the player mid-hint: the hint ends, the clue goes.
  Item& hinted = *guide().target();
  StandAlone(hinted, {270, 500});
  Tap({270, 500});
  ASSERT_FALSE(hinted.gameObject().activeSelf());
  Step();
  EXPECT_EQ(guide().step(), HintGuide::Step::None);
  EXPECT_EQ(ClueShown(), "");
  // The H key asks as the button does, for the next card's model.
  input_.Queue(platform::InputEvent::KeyDown(platform::Key::Hint));
  Step();
  EXPECT_EQ(guide().step(), HintGuide::Step::Clue);
  EXPECT_EQ(guide().model(), items[1].itemType);
  EXPECT_EQ(guide().target()->_type, items[1].itemType);
  EXPECT_EQ(guide().charges(), 1);
}

// Recharge and the nudge both run on game time: one long stretch checks both.
TEST_F(Hints, ChargesComeBackOneAMinuteUpToThreeAndAnIdleSpellWigglesACardInView) {
  platform::PlayerPrefs::SetInt(HintGuide::StoredCharges, 0);
  engine_.LoadSceneNow(0);
  Step(2);
  Tap(HintButton());
  EXPECT_EQ(guide().step(), HintGuide::Step::None) << "no charge, no hint";
  EXPECT_EQ(Object("Charges").GetComponent<platform::Text>()->text, "1:00") << "the wait for the next";

  // Everything wanted stands in view but one model, which is far off.
  const auto& items = game()._currentLvl.items;
  for (const auto& item : game().vehicle_List)
    if (item) item->transform().SetPosition(Vector3(5000, 0, 5000));
  items.back().item_list.front()->transform().SetPosition(GroundUnder({270, 420}));

  Step(44, 1.0f);
  EXPECT_EQ(nudge().wiggling(), nullptr) << "not yet at 44 s";
  for (int tenth = 0; tenth < 30 && !nudge().wiggling(); ++tenth) Step(1, 0.1f);
  Element* wiggling = nudge().wiggling();
  ASSERT_NE(wiggling, nullptr);
  EXPECT_NEAR(nudge().idleTime(), 45.0f, 0.6f);
  EXPECT_EQ(wiggling->_itemType, items.back().itemType) << "the card whose vehicle is in view";
  Step(1, 0.1f);
  EXPECT_NE(wiggling->transform().localScale(), Vector3(1)) << "it moves";
  Step(60);
  EXPECT_EQ(wiggling->transform().localScale(), Vector3(1)) << "once, and back to rest";
  EXPECT_EQ(nudge().wiggling(), nullptr);

  EXPECT_EQ(guide().charges(), 0);
  Step(15, 1.0f);  // a minute of play in all
  EXPECT_EQ(guide().charges(), 1);
  EXPECT_EQ(platform::PlayerPrefs::GetInt(HintGuide::StoredCharges), 1) << "kept through a level change";
  Step(200, 1.0f);
  EXPECT_EQ(guide().charges(), 3) << "at most three held";
  EXPECT_EQ(Object("Charges").GetComponent<platform::Text>()->text, "3");
}

}  // namespace
