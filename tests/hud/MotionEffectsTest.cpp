/*
 * Checks the HUD's motion components by stepping frames of known length and comparing positions,
 * scales and alpha with values worked out beforehand. MotionEffects starts from an empty scene,
 * and Spawn brings one configured component to life; DefaultHudMotion goes on from there and
 * builds the HUD objects of the default main.json. Many cases set the time scale to 0, since a
 * main difference between the effects is whether they follow game time or real time. The time
 * scale is global, so the fixture's destructor puts it back to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <nlohmann/json.hpp>

#include "generic/AccessibilityPrefs.h"
#include "hud/AnimateMe.h"
#include "hud/ObstacleAnimation.h"
#include "hud/OnScreenErrorFlash.h"
#include "platform/core/PlayerNotice.h"
#include "platform/core/Time.h"
#include "hud/ScaleAnimation.h"
#include "hud/UIManager.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/SceneFile.h"
#include "platform/core/math/Ease.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/core/Time.h"
#include "support/ExpectNear.h"
#include "support/TweenFixture.h"

using platform::GameObject;
using platform::Vector3;
using testing_support::ExpectNear;

namespace {

constexpr float kStep = 0.05f;  // exact enough: 0.3 s is six frames

class MotionEffects : public testing_support::TweenFixture {
 protected:
  MotionEffects() { EmptyScene(); }
  ~MotionEffects() override { platform::Time::SetTimeScale(1); }

  // An object that comes to life with `T` configured, as an authored one does:
  // its fields are set before its creation hook runs.
  template <class T>
  T& Spawn(const Vector3& position, const Vector3& scale, const std::function<void(T&)>& configure) {
    GameObject& object = scene().CreateGameObject(std::string("Animated") + std::to_string(++spawned_));
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    // On an active object the creation hook would run inside AddComponent, with default fields.
    // Switching the object off first holds the hook back until SetActive(true), when the pose and
    // the fields are in place for it to record.
    object.SetActive(false);
    T& component = object.AddComponent<T>();
    configure(component);
    object.SetActive(true);
    return component;
  }
  // The type is set before configure runs, so a test can still replace it there. The default pose
  // contains no 0 and no 1, so a component that returned to a bare default instead of its recorded
  // rest would show up.
  AnimateMe& SpawnAnimated(AnimationType type, const std::function<void(AnimateMe&)>& configure = [](AnimateMe&) {},
                           const Vector3& position = Vector3(3, 4, 5), const Vector3& scale = Vector3(2, 2, 2)) {
    return Spawn<AnimateMe>(position, scale, [&](AnimateMe& animated) {
      animated.animationType = type;
      configure(animated);
    });
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kStep)), kStep); }

  int spawned_ = 0;
};

// --- AnimateMe: slides -------------------------------------------------------

TEST_F(MotionEffects, aSlideJumpsToItsOffsetAndGlidesBackInAThirdOfASecondEvenWhilePaused) {
  struct Case {
    AnimationType type;
    Vector3 offset;
  };
  // With the rest at (3, 4, 5), the slide from the top starts at y 19, passes 11.5 after three
  // frames and is back at 4 after six.
  const Case cases[] = {{AnimationType::FromLeftPosition, {-10, 0, 0}},
                        {AnimationType::FromRightPosition, {10, 0, 0}},
                        {AnimationType::FromTopPosition, {0, 15, 0}},
                        {AnimationType::FromBottomPosition, {0, -15, 0}}};
  const Vector3 rest(3, 4, 5);
  // The same expectations hold at time scale 1 and at 0, which shows that slides follow real time.
  for (float timeScale : {1.0f, 0.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", time scale " << timeScale);
      platform::Time::SetTimeScale(timeScale);
      AnimateMe& animated = SpawnAnimated(c.type);
      ExpectNear(animated.transform().position(), rest + c.offset);
      StepSeconds(0.15f);
      ExpectNear(animated.transform().position(), rest + c.offset * 0.5f);
      StepSeconds(0.15f);
      ExpectNear(animated.transform().position(), rest);
      ExpectNear(animated.transform().localScale(), Vector3(2, 2, 2));
      StepSeconds(1.0f);
      ExpectNear(animated.transform().position(), rest);
    }
  }
}

TEST_F(MotionEffects, aSlideReplaysFromItsRecordedRestOnEveryEnabling) {
  AnimateMe& animated = SpawnAnimated(AnimationType::FromTopPosition);
  StepSeconds(0.1f);
  animated.gameObject().SetActive(false);  // interrupted halfway up
  animated.gameObject().SetActive(true);
  // After 0.1 s the object had come down to y 14. Were that taken as the new rest, the replay
  // would start at 29; 19 shows that the rest recorded at creation is used.
  ExpectNear(animated.transform().position(), Vector3(3, 19, 5));
  StepSeconds(0.3f);
  ExpectNear(animated.transform().position(), Vector3(3, 4, 5));
}

// --- AnimateMe: scale --------------------------------------------------------

TEST_F(MotionEffects, aScalePopGrowsFromFlatToTheRecordedScaleOnRealTime) {
  struct Case {
    bool bounce;
    float eased;  // fraction of the way at half time
  };
  // The pop starts x and y at 0 but z at 1, so z has half the distance to cover: at half time the
  // linear case reads (1, 1, 1.5). The bounce case takes its fraction from the ease function
  // itself.
  for (const Case& c : {Case{false, 0.5f}, Case{true, platform::EaseValue(platform::Ease::OutBounce, 0.5f)}}) {
    SCOPED_TRACE(c.bounce ? "bounce" : "linear");
    platform::Time::SetTimeScale(0);  // the level-complete panel pops in while the game stands still
    AnimateMe& animated = SpawnAnimated(AnimationType::Scale, [&](AnimateMe& a) { a.IsBounceEffect = c.bounce; });
    ExpectNear(animated.transform().localScale(), Vector3(0, 0, 1));
    StepSeconds(0.15f);
    ExpectNear(animated.transform().localScale(), Vector3(2 * c.eased, 2 * c.eased, 1 + c.eased));
    StepSeconds(0.15f);
    ExpectNear(animated.transform().localScale(), Vector3(2, 2, 2));
  }
}

TEST_F(MotionEffects, theBounceOvershootsNothingButDipsBeforeSettling) {
  AnimateMe& animated = SpawnAnimated(AnimationType::Scale, [](AnimateMe& a) { a.IsBounceEffect = true; });
  float previous = 0;
  bool dipped = false;
  for (int frame = 0; frame < 60; ++frame) {
    // Sixty frames of 0.005 s cover the 0.3 s of the pop. The fine step samples the short dips
    // between bounces, which frames of 0.05 s could step over, and the 1e-4 margins absorb float
    // noise.
    Step(1, 0.005f);
    const float x = animated.transform().localScale().x;
    EXPECT_LE(x, 2.0f + 1e-4f);
    if (x < previous - 1e-4f) dipped = true;
    previous = x;
  }
  EXPECT_TRUE(dipped) << "a bounce falls back at least once before it settles";
  ExpectNear(animated.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(MotionEffects, aReverseScaleShrinksInFromFiveTimesTheRecordedScale) {
  AnimateMe& animated = SpawnAnimated(AnimationType::Scale, [](AnimateMe& a) { a.IsReverseScale = true; });
  // The start is 5 * 2 = 10 on all three axes, z included, unlike the plain pop. Half of the way
  // from 10 to 2 is 6.
  ExpectNear(animated.transform().localScale(), Vector3(10, 10, 10));
  StepSeconds(0.15f);
  ExpectNear(animated.transform().localScale(), Vector3(6, 6, 6));
  StepSeconds(0.15f);
  ExpectNear(animated.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(MotionEffects, aDisabledScaleObjectWaitsInItsStartScaleAndPopsAgainWhenEnabled) {
  AnimateMe& animated = SpawnAnimated(AnimationType::Scale);
  StepSeconds(0.5f);
  animated.gameObject().SetActive(false);
  // Disabling puts the start scale back, so originalScale has to keep (2, 2, 2) apart from the
  // transform. If enabling recorded the current scale again, the next pop would end at (0, 0, 1).
  ExpectNear(animated.transform().localScale(), Vector3(0, 0, 1));
  ExpectNear(animated.originalScale(), Vector3(2, 2, 2));
  StepSeconds(0.5f);
  animated.gameObject().SetActive(true);
  ExpectNear(animated.transform().localScale(), Vector3(0, 0, 1));
  StepSeconds(0.3f);
  ExpectNear(animated.transform().localScale(), Vector3(2, 2, 2));
}

// --- AnimateMe: delays and fade ----------------------------------------------

TEST_F(MotionEffects, aDelayOnGameTimeStartsAfterThatMuchPlayAndNeverWhilePaused) {
  // Equal bounds fix the drawn delay at 0.7 s. The five paused seconds below add nothing to it, so
  // 0.35 s are still due once time runs again.
  AnimateMe& animated = SpawnAnimated(AnimationType::Scale, [](AnimateMe& a) {
    a.IsDelayOnTimeScale = true;
    a.DelayRange = {0.7f, 0.7f};
  });
  ExpectNear(animated.transform().localScale(), Vector3(0, 0, 1));  // start pose at once
  StepSeconds(0.35f);
  platform::Time::SetTimeScale(0);
  StepSeconds(5.0f);
  ExpectNear(animated.transform().localScale(), Vector3(0, 0, 1));
  platform::Time::SetTimeScale(1);
  StepSeconds(0.35f);  // 0.7 s of game time: the call runs, its tween begins next frame
  ExpectNear(animated.transform().localScale(), Vector3(0, 0, 1));
  StepSeconds(0.15f);
  ExpectNear(animated.transform().localScale(), Vector3(1, 1, 1.5f));
  StepSeconds(0.15f);
  ExpectNear(animated.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(MotionEffects, aPlainDelayCountsDownInRealTimeSoItPlaysWhilePaused) {
  platform::Time::SetTimeScale(0);
  AnimateMe& animated = SpawnAnimated(AnimationType::Scale, [](AnimateMe& a) {
    a.IsDelay = true;
    a.DelayRange = {0.5f, 0.5f};
  });
  EXPECT_FLOAT_EQ(animated.pendingWait(), 0.5f);
  StepSeconds(0.25f);
  EXPECT_NEAR(animated.pendingWait(), 0.25f, 1e-4f);
  ExpectNear(animated.transform().localScale(), Vector3(0, 0, 1));
  StepSeconds(0.2f);
  ExpectNear(animated.transform().localScale(), Vector3(0, 0, 1));
  // Three frames from 0.45 s end at 0.6 s with the pop already 0.15 s in. The frame in which the
  // wait ends thus counts in full for the tween, unlike the game-time delay, whose tween starts a
  // frame later.
  StepSeconds(0.15f);  // the wait ends at 0.5 s and the pop begins in that frame
  EXPECT_EQ(animated.pendingWait(), 0.0f);
  ExpectNear(animated.transform().localScale(), Vector3(1, 1, 1.5f));
  StepSeconds(0.15f);
  ExpectNear(animated.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(MotionEffects, disablingDropsAPlainDelaySoTheNextEnablingWaitsAfresh) {
  AnimateMe& animated = SpawnAnimated(AnimationType::FromLeftPosition, [](AnimateMe& a) {
    a.IsDelay = true;
    a.DelayRange = {0.5f, 0.5f};
  });
  StepSeconds(0.4f);
  animated.gameObject().SetActive(false);
  EXPECT_EQ(animated.pendingWait(), 0.0f);
  animated.gameObject().SetActive(true);
  // Had the 0.1 s left of the first wait carried over, nothing would be pending now; a fresh 0.5 s
  // leaves about 0.1 s. A waiting slide stays at its rest, whereas a waiting pop already holds its
  // start scale.
  StepSeconds(0.4f);
  EXPECT_GT(animated.pendingWait(), 0.0f);
  ExpectNear(animated.transform().position(), Vector3(3, 4, 5));  // no slide has begun
  StepSeconds(0.5f);
  ExpectNear(animated.transform().position(), Vector3(3, 4, 5));
  EXPECT_EQ(animated.pendingWait(), 0.0f);
}

TEST_F(MotionEffects, theDrawnDelayCoversItsRangeWithBothBoundsAllowed) {
  float lowest = 10, highest = -10;
  AnimateMe& animated = SpawnAnimated(AnimationType::None, [](AnimateMe& a) {
    a.IsDelay = true;
    a.DelayRange = {0.2f, 0.6f};
  });
  // Each round of off and on draws a new delay, and type None leaves no movement to play. If draws
  // spread evenly, about 25 of 200 fall in the lowest 0.05 of the 0.4 s range and as many in the
  // highest, so the checks near the ends can expect a hit.
  for (int i = 0; i < 200; ++i) {
    animated.gameObject().SetActive(false);
    animated.gameObject().SetActive(true);
    lowest = std::min(lowest, animated.pendingWait());
    highest = std::max(highest, animated.pendingWait());
  }
  EXPECT_GE(lowest, 0.2f);
  EXPECT_LE(highest, 0.6f);
  EXPECT_LT(lowest, 0.25f);
  EXPECT_GT(highest, 0.55f);
}

TEST_F(MotionEffects, aFadeBringsTheImageAlphaFromZeroToOneOverTwoSecondsOfGameTimeAndMovesNothing) {
  AnimateMe& animated = Spawn<AnimateMe>(Vector3(3, 4, 5), Vector3(2, 2, 2), [](AnimateMe& a) {
    a.animationType = AnimationType::None;
    a.IsFadeToo = true;
    // The image is added while the object is still inactive, so it is there when the creation hook
    // runs. Its authored alpha of 0.8 is not the target: the fade runs from 0 to 1, and the other
    // channels stay as authored.
    a.gameObject().AddComponent<platform::Image>().color = {0.2f, 0.4f, 0.6f, 0.8f};
  });
  const platform::Image& image = *animated.GetComponent<platform::Image>();
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
  EXPECT_FLOAT_EQ(image.color.g, 0.4f);
  platform::Time::SetTimeScale(0);
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
  platform::Time::SetTimeScale(1);
  StepSeconds(1.0f);
  EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(image.color.a, 1.0f);
  EXPECT_FLOAT_EQ(image.color.r, 0.2f);
  EXPECT_FLOAT_EQ(image.color.b, 0.6f);
  ExpectNear(animated.transform().position(), Vector3(3, 4, 5));
  ExpectNear(animated.transform().localScale(), Vector3(2, 2, 2));
}

// --- ScaleAnimation ----------------------------------------------------------

TEST_F(MotionEffects, aScaleAnimationClimbsOncePerCycleThenJumpsBackAndHoldsWhilePaused) {
  ScaleAnimation& pulse = Spawn<ScaleAnimation>(Vector3(0), Vector3(1), [](ScaleAnimation& s) {
    s.scaleMin = 1;
    s.scaleMax = 2;
    s.speed = 1;
  });
  struct Case {
    float frameSeconds;  // binary fractions, so the clock lands exactly
    float clock;
    float scale;
  };
  // The cases add up on one clock, so their order is fixed. The scale is 1 plus the fraction of
  // the clock: 0.9921875 gives 1.9921875, and the next 1/128 s completes the cycle and drops it to
  // 1.
  const Case cases[] = {{0.25f, 0.25f, 1.25f}, {0.25f, 0.5f, 1.5f}, {0.4921875f, 0.9921875f, 1.9921875f},
                        {0.0078125f, 1.0f, 1.0f}, {0.25f, 1.25f, 1.25f}};
  for (const Case& c : cases) {
    Step(1, c.frameSeconds);
    ASSERT_DOUBLE_EQ(platform::Time::timePrecise(), c.clock);
    ExpectNear(pulse.transform().localScale(), Vector3(c.scale), 1e-5f);
  }
  platform::Time::SetTimeScale(0);
  Step(10, 0.1f);
  ExpectNear(pulse.transform().localScale(), Vector3(1.25f), 1e-5f);
}

// --- ObstacleAnimation -------------------------------------------------------

TEST_F(MotionEffects, obstaclesSwayAboutWorldXZeroWithinTheirStrengthDifferingOnlyInPhase) {
  auto defaults = [](ObstacleAnimation&) {};
  ObstacleAnimation& first = Spawn<ObstacleAnimation>(Vector3(40, 3, 7), Vector3(1), defaults);
  ObstacleAnimation& second = Spawn<ObstacleAnimation>(Vector3(-4, 1, 2), Vector3(1), defaults);
  // A full turn at the default speed of 0.2 takes about 31.4 s, or 628 frames. The loop runs
  // slightly past that, so both extremes are passed whatever the phase.
  const double period = 2 * std::numbers::pi / 0.2;
  float lowest = 100, highest = -100;
  for (int frame = 0; frame < static_cast<int>(period / kStep) + 2; ++frame) {
    Step(1, kStep);
    for (ObstacleAnimation* obstacle : {&first, &second}) {
      // The x follows the clock directly, with strength 9 about 0. The authored 40 and -4 have no
      // part in it, while y and z stay as authored.
      const double expected = 9.0 * std::sin(platform::Time::timePrecise() * 0.2 + obstacle->phase());
      ASSERT_NEAR(obstacle->transform().position().x, expected, 1e-3);
      lowest = std::min(lowest, obstacle->transform().position().x);
      highest = std::max(highest, obstacle->transform().position().x);
    }
  }
  EXPECT_GE(lowest, -9.0f);
  EXPECT_LE(highest, 9.0f);
  EXPECT_LT(lowest, -8.99f);
  EXPECT_GT(highest, 8.99f);
  for (ObstacleAnimation* obstacle : {&first, &second}) {
    EXPECT_GE(obstacle->phase(), 0.0f);
    EXPECT_LE(obstacle->phase(), 2.0f);
  }
  EXPECT_NE(first.phase(), second.phase());
  ExpectNear(first.transform().position(), Vector3(first.transform().position().x, 3, 7));
  ExpectNear(second.transform().position(), Vector3(second.transform().position().x, 1, 2));
}

TEST_F(MotionEffects, anObstacleWithASwayCentreSwaysAboutItWithinItsStrength) {
  ObstacleAnimation& obstacle = Spawn<ObstacleAnimation>(Vector3(0, 40, -38), Vector3(1), [](ObstacleAnimation& o) {
    o.speed = 2;
    o.strength = 6.5f;
    o.swayCentre = 13;
  });
  float lowest = 100, highest = -100;
  // Twenty seconds at speed 2 are more than six turns. Frames lie 0.1 rad apart, so the sample
  // nearest a peak falls short by at most 6.5 * 0.05 * 0.05 / 2, about 0.008, inside the 0.01
  // margin.
  for (int frame = 0; frame < 400; ++frame) {
    Step(1, kStep);
    lowest = std::min(lowest, obstacle.transform().position().x);
    highest = std::max(highest, obstacle.transform().position().x);
  }
  EXPECT_NEAR(lowest, 13 - 6.5f, 0.01f);
  EXPECT_NEAR(highest, 13 + 6.5f, 0.01f);
}

TEST_F(MotionEffects, anObstacleRepeatsAfterOneFullTurnOfItsSpeed) {
  ObstacleAnimation& obstacle = Spawn<ObstacleAnimation>(Vector3(0, 5, 0), Vector3(1), [](ObstacleAnimation& o) {
    o.speed = 0.5f;
    o.strength = 4;
  });
  Step(1, 1.3f);
  const float before = obstacle.transform().position().x;
  // Half a turn in one long frame, about 6.28 s. As sin(a + pi) = -sin(a), the position must come
  // out mirrored, and the second half brings it back. That holds because x is worked out from the
  // clock, not added up per frame.
  Step(1, 0.5f * static_cast<float>(2 * std::numbers::pi / 0.5));
  const float halfway = obstacle.transform().position().x;
  Step(1, 0.5f * static_cast<float>(2 * std::numbers::pi / 0.5));
  EXPECT_NEAR(obstacle.transform().position().x, before, 1e-4);
  EXPECT_NEAR(halfway, -before, 1e-4);
  platform::Time::SetTimeScale(0);
  Step(20, kStep);
  EXPECT_NEAR(obstacle.transform().position().x, before, 1e-4);
}

// --- OnScreenErrorFlash ------------------------------------------------------

TEST_F(MotionEffects, theErrorFlashHidesItsLabelAtStartAndShowsNoError) {
  platform::Text* label = nullptr;
  OnScreenErrorFlash& flash = Spawn<OnScreenErrorFlash>(Vector3(0), Vector3(1), [&](OnScreenErrorFlash& f) {
    label = &f.gameObject().AddComponent<platform::Text>();
    label->text = "ok";
    f._text = label;
  });
  EXPECT_EQ(&OnScreenErrorFlash::Instance(), &flash);
  Step(1, kStep);
  EXPECT_FALSE(label->enabled());
  // AnimateWithError takes a message but leaves the label disabled and its text as it was. What a
  // player is meant to read goes through PlayerNotice, as in the next test.
  flash.AnimateWithError("no network");
  Step(1, kStep);
  EXPECT_FALSE(label->enabled());
  EXPECT_EQ(label->text, "ok");
}

TEST_F(MotionEffects, theErrorFlashShowsAPlayerNoticeForFiveSecondsEvenWhileTimeIsFrozen) {
  platform::Text* label = nullptr;
  Spawn<OnScreenErrorFlash>(Vector3(0), Vector3(1), [&](OnScreenErrorFlash& f) {
    label = &f.gameObject().AddComponent<platform::Text>();
    f._text = label;
  });
  Step(1, kStep);
  platform::Time::SetTimeScale(0);  // a level-complete panel is up
  platform::PlayerNotice::Post("Progress cannot be saved: disk full.");
  Step(1, kStep);
  EXPECT_TRUE(label->enabled());
  EXPECT_EQ(label->text, "Progress cannot be saved: disk full.");
  EXPECT_TRUE(platform::PlayerNotice::Take().empty()) << "shown once, not again";
  // One frame plus 4.5 s makes 4.55 s, still inside the five; a further second makes 5.55 s and
  // the label is gone. With time scale 0 throughout, that count must run on real time.
  Step(static_cast<int>(4.5f / kStep), kStep);
  EXPECT_TRUE(label->enabled());
  Step(static_cast<int>(1.0f / kStep), kStep);
  EXPECT_FALSE(label->enabled());
  platform::Time::SetTimeScale(1);
}

// --- The default HUD ---------------------------------------------------------

class DefaultHudMotion : public MotionEffects {
 protected:
  DefaultHudMotion() : library_(TOWNSPOT_DEFAULT_ASSETS), libraryScope_(library_) {
    const platform::Json scene =
        platform::AssetLibrary::ReadJsonFile(std::string(TOWNSPOT_DEFAULT_ASSETS) + "/scenes/main.json");
    platform::Json hud = platform::Json::array();
    // Keeps three objects of the whole game scene, matched by id. The document is const, where
    // operator[] cannot add a missing key, so "objects" and an id on each object have to be there.
    for (const auto& object : scene["objects"])
      if (object["id"] == "ui_camera" || object["id"] == "hud" || object["id"] == "ui_manager") hud.push_back(object);
    platform::SceneFile::Build(hud, this->scene(), "main.json", library_);
    Step(1, kStep);
  }
  // Searches animated objects by file id without asking for inactive ones, so the tests call it
  // after the panel is shown. On a miss it records a failure and returns a new object, which keeps
  // the reference valid while the test runs on.
  GameObject& Widget(const std::string& fileId) {
    for (AnimateMe* animated : platform::FindObjectsOfType<AnimateMe>())
      if (animated->gameObject().fileId() == fileId) return animated->gameObject();
    ADD_FAILURE() << "no animated widget " << fileId;
    return scene().CreateGameObject(fileId);
  }

  platform::AssetLibrary library_;
  platform::ScopedService<platform::AssetLibrary> libraryScope_;
};

TEST_F(DefaultHudMotion, theLevelCompleteCardPopsInWhileTimeStandsStillAndNextFollows) {
  platform::Time::SetTimeScale(0);
  platform::FindObjectOfType<UIManager>()->LevelCompletePanelActive();
  GameObject& card = Widget("hud_panel_card");
  GameObject& next = Widget("hud_next");
  ExpectNear(card.transform().localScale(), Vector3(0, 0, 1));
  StepSeconds(0.2f);
  EXPECT_GT(card.transform().localScale().x, 0.5f);
  ExpectNear(next.transform().localScale(), Vector3(0, 0, 1));  // waits for the card
  // The card is full size at 0.3 s, the length of a pop, and Next has finished both its wait and
  // its own pop by 0.6 s.
  StepSeconds(0.1f);
  ExpectNear(card.transform().localScale(), Vector3(1, 1, 1));
  StepSeconds(0.3f);
  ExpectNear(next.transform().localScale(), Vector3(1, 1, 1));
}

// Reduce motion: nothing grows or moves; the card and then Next fade in where they rest.
TEST_F(DefaultHudMotion, withReduceMotionTheCardFadesInAtFullSizeAndNextFadesInAfterIt) {
  platform::MemoryPreferenceStore prefs;
  platform::ScopedService<platform::PlayerPrefsService> prefsScope(prefs);
  // The preference is set before the panel is shown, so it is in force when the widgets are
  // enabled. The in-memory store serves as PlayerPrefsService for the length of this test, so the
  // setting does not reach others.
  AccessibilityPrefs::SetOn(AccessibilityPrefs::reduceMotion, true);
  platform::Time::SetTimeScale(0);
  platform::FindObjectOfType<UIManager>()->LevelCompletePanelActive();
  GameObject& card = Widget("hud_panel_card");
  GameObject& next = Widget("hud_next");
  auto alpha = [](GameObject& object) { return object.GetComponent<platform::Image>()->color.a; };
  const Vector3 nextRest = next.transform().position();
  EXPECT_FLOAT_EQ(alpha(card), 0);
  // Fourteen frames are 0.7 s. The checks come before the step, so frame 3 sees the state after
  // 0.15 s, with the card partly faded in and Next not begun.
  for (int frame = 0; frame < 14; ++frame) {
    ExpectNear(card.transform().localScale(), Vector3(1, 1, 1));
    ExpectNear(next.transform().localScale(), Vector3(1, 1, 1));
    ExpectNear(next.transform().position(), nextRest);
    if (frame == 3) {
      EXPECT_GT(alpha(card), 0.2f);
      EXPECT_LT(alpha(card), 0.9f) << "a fade, not a cut";
      EXPECT_FLOAT_EQ(alpha(next), 0) << "Next waits for the card";
    }
    StepSeconds(kStep);
  }
  EXPECT_FLOAT_EQ(alpha(card), 1);
  EXPECT_FLOAT_EQ(alpha(next), 1);
  // Next's label is a child object with a colour of its own, so it has to end up opaque along with
  // the button's image.
  EXPECT_FLOAT_EQ(next.transform().GetChild(0)->gameObject().GetComponent<platform::Text>()->color.a, 1);
}

TEST_F(DefaultHudMotion, theTitlePulsesWhilePlayingAndTheErrorLabelStaysHidden) {
  ScaleAnimation* title = platform::FindObjectOfType<ScaleAnimation>();
  ASSERT_NE(title, nullptr);
  const float before = title->transform().localScale().x;
  // The bounds below are read from the component, so the test holds for whatever range the scene
  // gives the title; after half a second its scale just has to differ.
  StepSeconds(0.5f);
  EXPECT_NE(title->transform().localScale().x, before);
  EXPECT_GE(title->transform().localScale().x, title->scaleMin);
  EXPECT_LE(title->transform().localScale().x, title->scaleMax);
  OnScreenErrorFlash& flash = OnScreenErrorFlash::Instance();
  ASSERT_TRUE(flash._text);
  EXPECT_FALSE(flash._text->enabled());
}

}  // namespace
