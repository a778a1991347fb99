/*
 * Taps the game's shipped scene through the headless pointer and checks the answer: a HUD card
 * keeps the tap to itself, a near miss still counts within a few millimetres, empty ground gets a
 * fading mark, and a filler gets a short camera shake. The tests use StandAlone to put one vehicle
 * under a chosen screen point and the rest far away, so a tap has a single possible target. After
 * Tap they read the stored find counts, the vehicle's active flag, the recorded pulses and the
 * marks in the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ShippedTown.h"
#include "hud/MissMark.h"
#include "hud/UIManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/CameraShake.h"
#include "platform/scene/CameraShaker.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using level_test::ShippedTown;
using platform::Vector2;
using platform::Vector3;
using Pulses = std::vector<platform::RecordingHaptics::RecordedPulse>;

class ShippedTaps : public ShippedTown {
 protected:
  std::size_t MissMarks() { return scene().FindObjectsOfType<MissMark>().size(); }
  // No main shaker counts as no shake, so this can be asked before anything has shaken the camera.
  int ShakesRunning() {
    platform::CameraShaker* shaker = platform::CameraShake::MainShaker();
    return shaker ? static_cast<int>(shaker->activeShakeCount()) : 0;
  }
  // The wanted vehicle still to find whose box is smallest seen from above.
  Item& SmallestWanted() {
    // Footprint on the ground: width times depth of the box, leaving out its height.
    auto area = [](Item* item) {
      const Vector3 size = item->GetComponent<platform::BoxCollider>()->size;
      return size.x * size.z;
    };
    auto wanted = WantedVehicles();
    // A found vehicle is inactive but still in the level's list, so it is dropped here. At least
    // one must remain, because the result of min_element is dereferenced.
    std::erase_if(wanted, [](Item* item) { return !item->gameObject().activeSelf(); });
    return **std::min_element(wanted.begin(), wanted.end(), [&](Item* a, Item* b) { return area(a) < area(b); });
  }
  // The box's eight corners on screen.
  std::vector<Vector2> CornersOnScreen(Item& vehicle) {
    const auto& box = *vehicle.GetComponent<platform::BoxCollider>();
    std::vector<Vector2> corners;
    // Half the size either way from the box centre gives the corners in the vehicle's own space;
    // TransformPoint then applies its pose before the projection to the screen.
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f})
          corners.push_back(ScreenPointOf(vehicle.transform().TransformPoint(box.center + box.size * Vector3(x, y, z))));
    return corners;
  }
};

TEST_F(ShippedTaps, ATapOnATaskCardNeverReachesTheVehicleBeneathIt) {
  UIManager& hud = *game()._uiManger;
  ASSERT_EQ(hud.element_List.size(), game()._currentLvl.items.size());
  ASSERT_GE(hud.element_List.size(), 2u);
  for (std::size_t card = 0; card < hud.element_List.size(); ++card) {
    const Vector2 at = hud.element_List[card]->GetComponent<platform::RectTransform>()->ScreenRect().center();
    // The index walks the flat list of wanted vehicles, so the vehicle need not be of the type the
    // card shows.
    Item& hidden = *WantedVehicles().at(card);
    StandAlone(hidden, at);
    Tap(at);
    EXPECT_TRUE(hidden.gameObject().activeSelf()) << "card " << card;
    EXPECT_EQ(Found(hidden._type), 0) << "card " << card;
    EXPECT_EQ(ShakesRunning(), 0);
    EXPECT_TRUE(haptics_.pulses().empty());
    EXPECT_EQ(MissMarks(), 0u) << "the town never heard the tap";
  }

  // Without the HUD the same tap finds the vehicle: it really was beneath the card.
  const std::size_t lastCard = hud.element_List.size() - 1;
  // The last pass of the loop left this vehicle beneath the last card, so hiding the bar is the
  // one thing that changes.
  Item& hidden = *WantedVehicles().at(lastCard);
  Object("TopBar").SetActive(false);
  Tap(hud.element_List[lastCard]->GetComponent<platform::RectTransform>()->ScreenRect().center());
  EXPECT_FALSE(hidden.gameObject().activeSelf());
  EXPECT_EQ(Found(hidden._type), 1);
}

TEST_F(ShippedTaps, ATapBesideASmallCarFindsItWithinThePaddingAndLeavesAMissMarkBeyondIt) {
  // At 160 dpi a millimetre is about 6.3 pixels, so the taps below land about 15.7 and 25.2 pixels
  // beside the car.
  const float mm = platform::Input::MillimetresToPixels(1);
  ASSERT_NEAR(mm, 160 / 25.4f, 1e-3f) << "a headless run has no display to ask: 160 dpi";
  struct Case {
    float millimetresBeside;
    bool found;
  };
  const Vector2 centre(270, 400);
  // The find comes first and hides its car, so the second pass picks another, the smallest of
  // those left.
  for (const Case c : {Case{2.5f, true}, Case{4.0f, false}}) {
    Item& car = SmallestWanted();
    StandAlone(car, centre);
    const auto corners = CornersOnScreen(car);
    const Vector2 rightmost = *std::max_element(corners.begin(), corners.end(),
                                                [](Vector2 a, Vector2 b) { return a.x < b.x; });
    // Within: that far from a corner of the box. Beyond: that far right of the whole box.
    const Vector2 at = rightmost + Vector2(c.millimetresBeside * mm, 0);
    // Counts are compared with their values before the tap, since the second car may share the
    // first one's type.
    const int foundBefore = Found(car._type);
    const std::size_t marksBefore = MissMarks();
    Tap(at);
    EXPECT_EQ(Found(car._type), foundBefore + (c.found ? 1 : 0)) << c.millimetresBeside << " mm beside";
    EXPECT_EQ(car.gameObject().activeSelf(), !c.found) << c.millimetresBeside << " mm beside";
    EXPECT_EQ(MissMarks(), marksBefore + (c.found ? 0 : 1)) << c.millimetresBeside << " mm beside";
  }
}

TEST_F(ShippedTaps, AMissMarkStandsWhereTheTapLandedFadesAndGoes) {
  // The vehicle stands 400 pixels away vertically, so the tap below meets only ground.
  StandAlone(*WantedVehicles().at(0), {270, 700});
  const Vector2 at(150, 300);
  Tap(at);
  const auto marks = scene().FindObjectsOfType<MissMark>();
  ASSERT_EQ(marks.size(), 1u);
  const platform::Rect drawn = marks[0]->GetComponent<platform::Image>()->DrawnRect();
  EXPECT_NEAR(drawn.center().x, at.x, 1.0f);
  EXPECT_NEAR(drawn.center().y, at.y, 1.0f);
  EXPECT_LT(drawn.width, 12 * platform::Input::MillimetresToPixels(1)) << "a small mark";
  // Copied now, because the mark itself is gone by the end of the test.
  const float alphaAtStart = marks[0]->GetComponent<platform::Image>()->color.a;
  Step(12);
  EXPECT_LT(marks[0]->GetComponent<platform::Image>()->color.a, alphaAtStart);
  Step(30);
  EXPECT_EQ(MissMarks(), 0u);
}

TEST_F(ShippedTaps, AWrongTapNudgesTheViewAFewPixelsWithoutTurningItAndPutsItBackExactly) {
  Item& filler = *Fillers().at(0);
  const Vector2 centre(270, 400);
  StandAlone(filler, centre);
  Step();
  const platform::Transform& cameraPose = camera().transform();
  // Position and rotation are copied while cameraPose stays a reference, so the later comparisons
  // set the live pose against the resting one.
  const Vector3 restPosition = cameraPose.position();
  const platform::Quaternion restRotation = cameraPose.rotation();
  // This world point projects to the screen centre point while the camera rests, so its distance
  // from there during the shake is the view's shift in pixels.
  const Vector3 ground = GroundUnder(centre);

  Tap(ScreenPointOf(filler.transform().position()));
  EXPECT_EQ(haptics_.pulses(), (Pulses{{platform::HapticsService::Failure, false}})) << "one buzz";
  ASSERT_EQ(ShakesRunning(), 1);
  float widest = 0;
  int frames = 0;
  int turnedFrames = 0;
  // The cap of 120 frames turns a shake that never ends into a failed check instead of a hang.
  while (ShakesRunning() > 0 && frames < 120) {
    Step();
    ++frames;
    widest = std::max(widest, glm::distance(ScreenPointOf(ground), centre));
    if (cameraPose.rotation() != restRotation) ++turnedFrames;
  }
  EXPECT_EQ(turnedFrames, 0) << "no pitch, yaw or roll";
  EXPECT_LE(frames, 24) << "a short shake: under 0.4 s";
  EXPECT_GE(widest, 1.0f) << "the shake shows";
  EXPECT_LE(widest, 10.0f) << "a few pixels";
  // Compared exactly, not nearly: a small remainder left by one shake would add up over many wrong
  // taps.
  EXPECT_EQ(cameraPose.position(), restPosition);
  EXPECT_EQ(cameraPose.rotation(), restRotation);
  EXPECT_TRUE(filler.gameObject().activeSelf());
}

}  // namespace
