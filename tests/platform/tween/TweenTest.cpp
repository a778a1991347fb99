/*
 * Checks the tween service by stepping an engine fixture frame by frame and reading back tweened
 * values, completion counts and warnings. Sixty steps make one second, so a duration times 60
 * gives the frame count: 0.5 s is Step(30). A test makes its objects, starts tweens or delayed
 * calls on them, then calls Step to advance them. Lambdas write into the test's locals by
 * reference, so those locals must outlive whatever may still call back. The curve table needs no
 * engine and calls the easing function directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "support/ExpectNear.h"
#include "support/TweenFixture.h"

using platform::Color;
using platform::Ease;
using platform::GameObject;
using platform::Time;
using platform::Tween;
using platform::Vector3;
using testing_support::ExpectNear;

namespace {

// A component that holds a colour, as a UI image does; the tween service only sees the getter and setter.
class Tinted : public platform::Component {
 public:
  // The channels differ from one another, so a swapped or lost channel shows up in the
  // comparisons.
  Color color{0.2f, 0.4f, 0.6f, 1.0f};
};

class Tweening : public testing_support::TweenFixture {
 protected:
  Tweening() { EmptyScene(); }

  GameObject& Make(const std::string& name, const Vector3& position = Vector3(0)) {
    GameObject& object = scene().CreateGameObject(name);
    object.transform().SetPosition(position);
    return object;
  }
  // Fades alpha to 1 and keeps the red, green and blue read at the time of this call. Both lambdas
  // hold the image by reference, and the image is also the tween's owner, which is what IsTweening
  // and CancelAll go by.
  platform::TweenHandle FadeIn(Tinted& image, float seconds) {
    return Tween::ColorTo(
        image, [&image] { return image.color; }, [&image](const Color& c) { image.color = c; },
        Color{image.color.r, image.color.g, image.color.b, 1.0f}, seconds);
  }
};

TEST(EaseCurves, giveTheStandardValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Where the first two arcs of the bounce meet: 7.5625 * (1 / 2.75)^2 = 1, and the second arc
  // gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1 as well.
  const float firstBounce = 1.0f / 2.75f;
  // The bounce rows take a point from each of its four arcs, such as 7.5625 * 0.25^2 = 0.47265625
  // on the first. Linear at -1 and OutBounce at 1.5 show that t is clamped to 0..1.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},          {Ease::Linear, -1.0f, 0.0f},
      {Ease::OutQuad, 0.5f, 0.75f},          {Ease::Default, 0.5f, 0.75f},
      {Ease::OutBounce, 0.0f, 0.0f},         {Ease::OutBounce, 1.0f, 1.0f},
      {Ease::OutBounce, 0.25f, 0.47265625f}, {Ease::OutBounce, firstBounce, 1.0f},
      {Ease::OutBounce, 0.5f, 0.765625f},    {Ease::OutBounce, 0.8f, 0.94f},
      {Ease::OutBounce, 0.95f, 0.98453125f}, {Ease::OutBounce, 1.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(c.ease) << " at t=" << c.t);
    EXPECT_NEAR(platform::EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

// A move without SetEase runs linearly, so 30 of its 60 frames give half the target. The end is
// compared with EXPECT_EQ, so the last frame must write the target itself and not a rounded
// interpolation.
TEST_F(Tweening, aLinearMoveIsHalfwayAtHalfItsDurationAndExactlyOnTargetAtItsEnd) {
  GameObject& object = Make("Icon");
  const Vector3 target(6, -3, 12);
  Tween::MoveTo(object, target, 1.0f);

  Step(30);
  ExpectNear(object.transform().position(), target * 0.5f);
  // Frame 59 must still be short of the target, which rules out completion one frame early.
  Step(29);
  EXPECT_LT(object.transform().position().x, target.x);
  EXPECT_TRUE(Tween::IsTweening(object));
  Step(1);
  EXPECT_EQ(object.transform().position(), target);
  EXPECT_FALSE(Tween::IsTweening(object));
}

// Under a parent at x = 100 with scale 2, world (1, 2, 3) is local (-49.5, 1, 1.5). Writing the
// target as a local position would end at (102, 4, 6) instead.
TEST_F(Tweening, aMoveReachesItsWorldTargetForAChildOfAMovedParent) {
  GameObject& parent = Make("Panel", Vector3(100, 0, 0));
  parent.transform().SetLocalScale(Vector3(2));
  GameObject& child = scene().CreateGameObject("Icon", &parent.transform());
  Tween::MoveTo(child, Vector3(1, 2, 3), 0.5f);
  Step(30);
  ExpectNear(child.transform().position(), Vector3(1, 2, 3));
}

TEST_F(Tweening, aTweenStartsFromTheValueItsObjectHasWhenItFirstAdvances) {
  GameObject& object = Make("Icon");
  Tween::MoveTo(object, Vector3(20, 0, 0), 1.0f);
  object.transform().SetPosition(Vector3(10, 0, 0));  // after creation, before the first frame
  Step(30);
  // Halfway from 10 to 20. A start captured at creation, when x was 0, would give 10 here.
  ExpectNear(object.transform().position(), Vector3(15, 0, 0));
}

TEST_F(Tweening, aBouncingScaleFollowsTheBounceCurveFromItsStartScale) {
  GameObject& object = Make("Button");
  object.transform().SetLocalScale(Vector3(0, 0, 1));
  Tween::ScaleTo(object, Vector3(2), 0.5f).SetEase(Ease::OutBounce);
  Step(15);  // half the duration: the curve gives 0.765625
  // x and y run from 0 to 2, giving 2 * 0.765625 = 1.53125; z runs from 1 to 2, giving 1 +
  // 0.765625.
  ExpectNear(object.transform().localScale(), Vector3(1.53125f, 1.53125f, 1.765625f));
  Step(15);
  EXPECT_EQ(object.transform().localScale(), Vector3(2));
}

TEST_F(Tweening, aColourTweenGoesThroughItsSetterFromTheColourItReadsAtTheStart) {
  Tinted& image = Make("Image").AddComponent<Tinted>();
  // Set before the first step, because that is when the getter supplies the start: alpha 0 to 1
  // over 120 frames is 0.5 after 60.
  image.color.a = 0;
  FadeIn(image, 2.0f);
  Step(60);
  EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(image.color.g, 0.4f, 1e-6f);
  Step(60);
  EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(Tweening, atTimeScaleZeroAGameTimeTweenStandsStillAndARealTimeOnePlaysOn) {
  GameObject& paused = Make("OnGameTime");
  GameObject& menu = Make("OnRealTime");
  Time::SetTimeScale(0);
  int realTimeCompletions = 0;
  // 0.3 s is 18 frames, the number stepped both while the scale is 0 and after it returns to 1.
  Tween::MoveTo(paused, Vector3(0, 15, 0), 0.3f);
  Tween::MoveTo(menu, Vector3(0, 15, 0), 0.3f).SetIgnoreTimeScale().OnComplete([&] { ++realTimeCompletions; });

  Step(18);
  EXPECT_EQ(menu.transform().position(), Vector3(0, 15, 0));
  EXPECT_EQ(realTimeCompletions, 1);
  EXPECT_EQ(paused.transform().position(), Vector3(0));

  Time::SetTimeScale(1);
  // The paused move resumes from where it stood and still fits its whole duration into these 18
  // frames.
  Step(18);
  EXPECT_EQ(paused.transform().position(), Vector3(0, 15, 0));
}

TEST_F(Tweening, aDelayedCallRunsInTheFrameItsTimeHasPassed) {
  struct Case {
    float timeScale;
    bool ignoreTimeScale;
    long long expectedFrame;  // 0: never within the frames stepped
  };
  // At half speed one second of game time takes 60 / 0.5 = 120 frames, and at scale 0 it does not
  // come at all. The real-time rows stay at 60 whatever the scale.
  const Case cases[] = {
      {1.0f, false, 60}, {0.5f, false, 120}, {0.0f, false, 0}, {0.0f, true, 60}, {2.0f, true, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale << ", real time " << c.ignoreTimeScale);
    Time::SetTimeScale(c.timeScale);
    GameObject& owner = Make("Controller");
    // The frame counter runs on through the cases, so the firing frame is measured from here.
    const auto created = Time::frameCount();
    long long firedAfter = 0;
    int runs = 0;
    Tween::DelayedCall(
        owner, 1.0f,
        [&] {
          ++runs;
          firedAfter = Time::frameCount() - created;
        },
        c.ignoreTimeScale);
    // The 30 extra frames would expose a second run; the case that must not fire gets 600 frames,
    // ten times the delay.
    Step(c.expectedFrame ? static_cast<int>(c.expectedFrame) + 30 : 600);
    EXPECT_EQ(firedAfter, c.expectedFrame);
    EXPECT_EQ(runs, c.expectedFrame ? 1 : 0);
    // The call of the zero-scale game-time case is still pending here and refers to this
    // iteration's locals. Left alive, it would resume once a later case sets the scale to 2 and
    // write to variables that no longer exist.
    Tween::CancelAll(owner);
  }
}

TEST_F(Tweening, theCompletionActionRunsOnceWithTheTargetApplied) {
  GameObject& object = Make("Icon");
  int runs = 0;
  // Starts at a value that the move from 0 to 4 does not pass through, so a completion that did
  // not run cannot match.
  Vector3 seenAtCompletion(-1);
  Tween::MoveTo(object, Vector3(4, 0, 0), 0.5f).OnComplete([&] {
    ++runs;
    seenAtCompletion = object.transform().position();
  });
  // Four times the duration, so a completion that repeated would be counted.
  Step(120);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seenAtCompletion, Vector3(4, 0, 0));
  EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

TEST_F(Tweening, twoTweensOnOneObjectRunSideBySideAndCancellingOneLeavesTheOther) {
  GameObject& object = Make("Icon");
  int moveCompletions = 0;
  auto move = Tween::MoveTo(object, Vector3(10, 0, 0), 1.0f).OnComplete([&] { ++moveCompletions; });
  Tween::ScaleTo(object, Vector3(2), 0.8f);
  Step(30);
  // Cancelling must leave the object here, at the halfway point, without a jump to the target or
  // back to the start. The scale tween needs 48 frames and finishes in the steps that follow.
  const Vector3 stoppedAt = object.transform().position();
  move.Cancel();
  EXPECT_FALSE(move.IsActive());
  Step(60);
  EXPECT_EQ(object.transform().position(), stoppedAt);
  EXPECT_EQ(moveCompletions, 0);
  EXPECT_EQ(object.transform().localScale(), Vector3(2));
}

TEST_F(Tweening, cancelAllStopsEveryTweenAndDelayedCallOfTheObjectAndItsComponentsWithoutCompletion) {
  GameObject& rig = Make("Rig");
  Tinted& image = rig.AddComponent<Tinted>();
  GameObject& other = Make("Other");
  int completions = 0;
  Tween::MoveTo(rig, Vector3(5, 0, 0), 1.0f).OnComplete([&] { ++completions; });
  Tween::ScaleTo(rig, Vector3(3), 1.0f).OnComplete([&] { ++completions; });
  FadeIn(image, 1.0f).OnComplete([&] { ++completions; });
  // Owned by the component, not by the object, yet CancelAll on the object has to take it too.
  Tween::DelayedCall(image, 0.5f, [&] { ++completions; });
  int otherCompletions = 0;
  Tween::MoveTo(other, Vector3(5, 0, 0), 1.0f).OnComplete([&] { ++otherCompletions; });

  Step(10);
  const Vector3 stoppedAt = rig.transform().position();
  Tween::CancelAll(rig);
  EXPECT_FALSE(Tween::IsTweening(rig));
  // By now 100 frames have passed, beyond the 60 the longest tween needs, so a survivor would have
  // completed.
  Step(90);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(rig.transform().position(), stoppedAt);
  EXPECT_EQ(otherCompletions, 1);
  EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

TEST_F(Tweening, isTweeningCountsValueTweensOfTheObjectAndItsComponentsButNotDelayedCalls) {
  GameObject& object = Make("Rig");
  Tinted& image = object.AddComponent<Tinted>();
  Tween::DelayedCall(object, 1.0f, [] {});
  EXPECT_FALSE(Tween::IsTweening(object));

  FadeIn(image, 0.5f);
  EXPECT_TRUE(Tween::IsTweening(object));  // before its first frame as well
  EXPECT_TRUE(Tween::IsTweening(image));
  Step(30);
  EXPECT_FALSE(Tween::IsTweening(object));
  EXPECT_FALSE(Tween::IsTweening(image));
}

// Ten frames run first, so the owners are destroyed while their tweens are under way. The
// following 120 frames pass the second at which each action was due.
TEST_F(Tweening, tweensAndDelayedCallsAreGoneWithTheirDestroyedOwner) {
  GameObject& controller = Make("Controller");
  GameObject& icon = Make("Icon");
  Tinted& image = Make("Image").AddComponent<Tinted>();
  int runs = 0;
  Tween::DelayedCall(controller, 1.0f, [&] { ++runs; });
  Tween::MoveTo(icon, Vector3(1, 0, 0), 1.0f).OnComplete([&] { ++runs; });
  Tween::DelayedCall(image, 1.0f, [&] { ++runs; });  // bound to the component, not its object
  Step(10);
  platform::Destroy(controller);
  platform::Destroy(icon);
  platform::Destroy(image);
  Step(120);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

TEST_F(Tweening, aCompletionActionMayChainTweensWhichStartWithTheNextFrame) {
  GameObject& object = Make("Icon");
  int chained = 0;
  Tween::MoveTo(object, Vector3(6, 0, 0), 0.5f).OnComplete([&] {
    // Enough new tweens to make the service's storage grow while it is being advanced.
    for (int i = 0; i < 100; ++i) Tween::DelayedCall(object, 0.1f, [&] { ++chained; });
    // Begins at x = 6 and covers 6 units in 60 frames, 0.1 per frame. After one step x must be
    // 5.9; a start within the completing frame would already show 5.9 there.
    Tween::MoveTo(object, Vector3(0), 1.0f);
  });
  Step(30);
  EXPECT_EQ(object.transform().position(), Vector3(6, 0, 0));
  Step(1);
  ExpectNear(object.transform().position(), Vector3(5.9f, 0, 0));
  Step(60);
  EXPECT_EQ(chained, 100);
  EXPECT_EQ(object.transform().position(), Vector3(0));
}

TEST_F(Tweening, actionsMayDestroyTheirObjectOrCancelTweensThatAreDueInTheSameFrame) {
  GameObject& icon = Make("Icon");
  int laterCompletions = 0;
  Tween::MoveTo(icon, Vector3(1, 0, 0), 0.5f).OnComplete([&] {
    platform::Destroy(icon);
    Tween::CancelAll(icon);  // takes the next tween, due in this very frame
  });
  // Due in the same frame as the move but started after it, so the move's completion runs first
  // and can still cancel it.
  Tween::ScaleTo(icon, Vector3(2), 0.5f).OnComplete([&] { ++laterCompletions; });
  Tween::DelayedCall(icon, 2.0f, [&] { ++laterCompletions; });

  Tinted& image = Make("Image").AddComponent<Tinted>();
  // Declared before the call so the setter can capture it by reference; it holds the handle by the
  // time Step first runs the setter.
  platform::TweenHandle fade;
  fade = Tween::ColorTo(
      image, [&image] { return image.color; },
      [&image, &fade](const Color& c) {
        fade.Cancel();  // a setter that stops its own tween while it runs, then still uses its captures
        image.color = c;
      },
      Color{0, 0, 0, 0}, 1.0f);

  Step(150);
  EXPECT_EQ(laterCompletions, 0);
  EXPECT_EQ(scene().Find("Icon"), nullptr);
  EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

TEST_F(Tweening, aSceneReloadDropsTheTweensOfItsObjectsAndKeepsThoseOfObjectsThatSurviveLoads) {
  GameObject& controller = Make("Controller");
  // The count of shared owners tells whether the stored lambda was destroyed: its copy is one
  // owner, this variable the other.
  auto captured = std::make_shared<int>(0);
  Tween::DelayedCall(controller, 5.0f, [captured] { ++*captured; });
  GameObject& music = Make("Music");
  engine_.DontDestroyOnLoad(music);
  int persistentRuns = 0;
  Tween::DelayedCall(music, 1.0f, [&] { ++persistentRuns; });

  engine_.RequestSceneLoad(0);
  Step(1);
  EXPECT_EQ(captured.use_count(), 1);  // the dropped call released what it held
  EXPECT_EQ(tweens_.ActiveCount(), 1u);
  Step(60);
  EXPECT_EQ(persistentRuns, 1);
}

TEST_F(Tweening, anInvalidDurationIsReportedAndTheTweenEndsAtOnce) {
  for (float seconds : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(::testing::Message() << "duration " << seconds);
    // A fresh capture per pass, so the count below holds just this pass's warning. The warning is
    // read before Step, which means it is logged when the tween is set up.
    platform::LogCapture log;
    GameObject& object = Make("Icon");
    int completions = 0;
    Tween::MoveTo(object, Vector3(3, 0, 0), seconds).OnComplete([&] { ++completions; });
    const auto warnings = log.Texts(platform::LogLevel::Warning);
    // A fatal assertion, because warnings[0] is read next.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("tween on 'Icon' has an invalid duration"), std::string::npos) << warnings[0];
    Step(1);
    EXPECT_EQ(object.transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(completions, 1);
  }
}

}  // namespace
