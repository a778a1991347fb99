/*
 * Sends pointer events at vehicles in a small test town and checks what a right tap, a wrong tap,
 * a drag and a tap on empty ground each cause. A test loads the level with the vehicles spread
 * out, taps, and then reads the stored counts, the HUD labels, the recorded pulses, the running
 * shakes and the particle bursts. Anything a test puts in the store goes in before LoadSpreadOut,
 * because the load reads it. Waits are placed on both sides of a delay, so an effect that comes
 * late or undoes an earlier one shows up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "PlayTown.h"
#include "hud/Element.h"
#include "platform/scene/CameraShake.h"
#include "platform/scene/CameraShaker.h"
#include "platform/core/Log.h"
#include "platform/scene/ParticleBurst.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using level_test::ItemType;
using level_test::PlayTown;
using platform::InputEvent;
using platform::Vector3;
using Pulses = std::vector<platform::RecordingHaptics::RecordedPulse>;

// A find is expected to give kHeavy and then kLight. The pulse lists are compared whole, so the
// order counts and an extra pulse fails the test.
constexpr platform::RecordingHaptics::RecordedPulse kLight{4, false};
constexpr platform::RecordingHaptics::RecordedPulse kHeavy{6, false};

// Taps go the whole way: headless pointer, UI event system, touch hub, ItemDetector.
class Taps : public PlayTown {
 protected:
  // Spread out, with the start's pulses forgotten.
  void LoadSpreadOut() {
    PlayTown::LoadSpreadOut();
    haptics_.Clear();
  }
  // Throws when the level has no vehicle of that type, which fails the test at once.
  Item& Wanted(ItemType type) { return *VehiclesOf(type).at(0); }
  int ShakesRunning() {
    platform::CameraShaker* shaker = platform::CameraShake::MainShaker();
    return shaker ? static_cast<int>(shaker->activeShakeCount()) : 0;
  }
  std::vector<platform::ParticleBurst*> Bursts() { return scene().FindObjectsOfType<platform::ParticleBurst>(); }
  const std::string& Label(const std::string& name) { return Object(name).GetComponent<platform::Text>()->text; }
};

// The pointer moves 30 pixels away and comes back, so press and release are at the same point on
// the car. Only the movement in between tells this from a tap.
TEST_F(Taps, APressThatTurnsIntoADragIsNeverATap) {
  LoadSpreadOut();
  Item& car = Wanted(ItemType::type1);
  const platform::Vector2 at = ScreenPointOf(car.transform().position() + Vector3(0, 1, 0));
  Frame({InputEvent::PointerDown(at)});
  Frame({InputEvent::PointerMove(at + platform::Vector2(30, 0))});
  Frame({InputEvent::PointerMove(at)});
  Frame({InputEvent::PointerUp(at)});
  EXPECT_TRUE(car.gameObject().activeSelf());
  EXPECT_EQ(Found("type1"), 0);
  EXPECT_TRUE(haptics_.pulses().empty());
}

TEST_F(Taps, ATapOnEmptyGroundDoesNothing) {
  LoadSpreadOut();
  // Capturing starts after the load, so messages from the start of the level do not count.
  platform::LogCapture log;
  Tap(Vector3(0, 0, 10));
  EXPECT_FALSE(log.Contains(platform::LogLevel::Debug, "Item HIT trigger"));
  EXPECT_TRUE(haptics_.pulses().empty());
  EXPECT_EQ(ShakesRunning(), 0);
}

TEST_F(Taps, AWrongTapShakesTheCameraAndGivesOneFailureBuzz) {
  LoadSpreadOut();
  Item& filler = *VehiclesOf(ItemType::none).at(0);
  platform::LogCapture log;
  TapVehicle(filler);
  EXPECT_EQ(log.Count(platform::LogLevel::Debug, "Item HIT trigger"), 1);
  EXPECT_EQ(ShakesRunning(), 1);
  EXPECT_EQ(haptics_.pulses(), (Pulses{{platform::HapticsService::Failure, false}}));
  EXPECT_TRUE(filler.gameObject().activeSelf());
  EXPECT_EQ(Found("type0"), 0);
  EXPECT_EQ(Found("type1"), 0);
}

TEST_F(Taps, ARightTapCountsHidesBurstsAndUpdatesTheCardAndTheProgressInTheSameFrame) {
  LoadSpreadOut();
  ASSERT_EQ(Label("Found"), "0") << "the load shows the level's progress at once";
  ASSERT_EQ(Label("Wanted"), "3");
  Item& car = Wanted(ItemType::type0);
  // Copied before the find, to compare with the place of the burst afterwards.
  const Vector3 stood = car.transform().position();
  const platform::Vector2 at = ScreenPointOf(car.transform().position() + Vector3(0, 1, 0));
  Frame({InputEvent::PointerDown(at)});
  // The press alone must change nothing; the find belongs to the frame of the release.
  ASSERT_EQ(hud().element_List[0]->currentCount_text->text, "0");
  Frame({InputEvent::PointerUp(at)});

  EXPECT_EQ(Found("type0"), 1);
  EXPECT_EQ(hud().element_List[0]->currentCount_text->text, "1");
  EXPECT_EQ(Label("Found"), "1") << "the total follows the card in the frame of the find";
  EXPECT_FALSE(car.gameObject().activeSelf());
  EXPECT_EQ(haptics_.pulses(), (Pulses{kHeavy, kLight}));
  const auto bursts = Bursts();
  ASSERT_EQ(bursts.size(), 1u);
  // Without a parent the burst does not hang on the car that has just been hidden.
  EXPECT_EQ(bursts[0]->transform().parent(), nullptr);
  EXPECT_LT(glm::distance(bursts[0]->transform().position(), stood), 1e-4f);

  // 0.9 s and then 1.1 s after the find lie on either side of the burst's one second.
  Wait(0.9f);
  EXPECT_EQ(Bursts().size(), 1u);
  Wait(0.2f);
  EXPECT_TRUE(Bursts().empty()) << "the burst goes after one second";
  EXPECT_EQ(Label("Found"), "1");
  EXPECT_EQ(Label("Wanted"), "3");
  // One find of three does not complete the level, so time runs on and the stored level stays.
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
  EXPECT_EQ(StoredLevel(), 0);
}

TEST_F(Taps, TheFindingTapStoresTheNextLevelStopsTimeAndShowsThePanel) {
  // Two of the three wanted finds are already stored, so the single tap on type1 completes the
  // level.
  StoreFound("type0", 2);
  LoadSpreadOut();
  Wait(1.5f);
  ASSERT_EQ(Label("Found"), "2");
  ASSERT_FALSE(Object("LevelCompletePanel").activeSelf());

  TapVehicle(Wanted(ItemType::type1));
  EXPECT_EQ(Found("type1"), 1);
  EXPECT_EQ(StoredLevel(), 1);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
  EXPECT_TRUE(Object("LevelCompletePanel").activeSelf());
  EXPECT_EQ(haptics_.pulses(), (Pulses{kHeavy, kLight}));

  // The progress shows every find at once, and no later update is scheduled.
  EXPECT_EQ(Label("Found"), "3");
  EXPECT_EQ(Label("Wanted"), "3");
  // The marker text would be overwritten by any late update. Time has to run again first, because
  // a delay counted in game time never comes due at scale zero.
  hud().currentCount_Text->text = "unchanged";
  platform::Time::SetTimeScale(1);
  Wait(2.0f);
  EXPECT_EQ(Label("Found"), "unchanged");
}

// Counts near the integer limit (a hand-edited store) add up without wrapping negative:
// the level is complete and the progress shows the largest count it can.
TEST_F(Taps, CountsAtTheIntegerLimitAddUpWithoutWrapping) {
  // The sum of two INT_MAX does not fit an int. The stored level moves on during the load, without
  // a tap.
  StoreFound("type0", INT_MAX);
  StoreFound("type1", INT_MAX);
  LoadSpreadOut();
  EXPECT_EQ(Label("Found"), std::to_string(INT_MAX));
  EXPECT_EQ(StoredLevel(), 1);
}

TEST_F(Taps, FinishingTheLastLevelStartsAgainAtTheFirst) {
  // Level 1 is the last one here, so finishing it stores 0 rather than 2.
  platform::PlayerPrefs::SetInt("currentLevel", 1);
  LoadSpreadOut();
  TapVehicle(Wanted(ItemType::type2));
  EXPECT_EQ(StoredLevel(), 0);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
  EXPECT_TRUE(Object("LevelCompletePanel").activeSelf());
}

TEST_F(Taps, TwoRightTapsWithinASecondEachShowTheirSumAtOnceAndNoLaterUpdateUndoesIt) {
  LoadSpreadOut();
  TapVehicle(*VehiclesOf(ItemType::type0).at(0));
  EXPECT_EQ(Label("Found"), "1");
  Wait(0.5f);
  TapVehicle(*VehiclesOf(ItemType::type0).at(1));
  EXPECT_EQ(Label("Found"), "2");
  // This ends 2 s after the first tap and 1.5 s after the second, late enough for a one-second
  // delayed update from either to have shown.
  Wait(1.5f);
  EXPECT_EQ(Label("Found"), "2");
}

}  // namespace
