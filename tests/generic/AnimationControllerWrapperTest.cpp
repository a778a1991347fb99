/*
 * Checks that the PlayAnim overloads set an animator parameter of the kind that matches the
 * argument: a float, an int, a bool, or a trigger when no value is given. The fixture builds one
 * animator with a parameter of each kind, and the tests write through the wrapper and read back
 * from the animator. A wrong name or a wrong kind must leave the parameters as they were and log a
 * warning.
 */
#include "generic/AnimationController_wrapper.h"

#include <gtest/gtest.h>

#include <vector>

#include "generic/Utility.h"
#include "platform/scene/Animator.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace {

using Generic::AnimationController_wrapper;
using platform::LogLevel;

class AnimationControllerWrapper : public testing_support::EngineFixture {
 protected:
  // The kinds 0 to 3 are float, int, bool and trigger, in that order. The trigger is given no
  // default and starts unset.
  AnimationControllerWrapper() : animator(EmptyScene().CreateGameObject("Bird").AddComponent<platform::Animator>()) {
    // Authored the way content files write them.
    animator.parameters = Generic::Utility::JsonToClass<std::vector<platform::AnimatorParameter>>(R"([
      {"name":"speed","kind":0,"defaultFloat":0.5},
      {"name":"stage","kind":1,"defaultInt":3},
      {"name":"flying","kind":2,"defaultBool":true},
      {"name":"bust","kind":3}])");
  }
  // Refers to the component on the "Bird" object, so it is usable only while that scene lives.
  platform::Animator& animator;
};

// A trigger may be read with GetBool; the empty log shows that this does not count as a wrong
// kind.
TEST_F(AnimationControllerWrapper, StartsFromTheAuthoredDefaults) {
  platform::LogCapture capture;
  EXPECT_EQ(animator.GetFloat("speed"), 0.5f);
  EXPECT_EQ(animator.GetInteger("stage"), 3);
  EXPECT_TRUE(animator.GetBool("flying"));
  EXPECT_FALSE(animator.GetBool("bust"));
  EXPECT_TRUE(capture.Lines().empty());
}

// The type of the literal picks the overload, so 2.25f must keep its suffix and 7 must stay an
// integer.
TEST_F(AnimationControllerWrapper, EachOverloadSetsItsKindOfParameter) {
  AnimationController_wrapper::PlayAnim(animator, "speed", 2.25f);
  AnimationController_wrapper::PlayAnim(animator, "stage", 7);
  AnimationController_wrapper::PlayAnim(animator, "flying", false);
  AnimationController_wrapper::PlayAnim(animator, "bust");
  EXPECT_EQ(animator.GetFloat("speed"), 2.25f);
  EXPECT_EQ(animator.GetInteger("stage"), 7);
  EXPECT_FALSE(animator.GetBool("flying"));
  EXPECT_TRUE(animator.GetBool("bust"));
}

// The first ConsumeTrigger returns true and clears the trigger, so the second returns false.
TEST_F(AnimationControllerWrapper, ATriggerStaysSetUntilConsumedOrReset) {
  AnimationController_wrapper::PlayAnim(animator, "bust");
  EXPECT_TRUE(animator.ConsumeTrigger("bust"));
  EXPECT_FALSE(animator.ConsumeTrigger("bust"));
  AnimationController_wrapper::PlayAnim(animator, "bust");
  animator.ResetTrigger("bust");
  EXPECT_FALSE(animator.GetBool("bust"));
}

// Reading a missing parameter gives 0 and also warns. The whole list is compared, so order and
// number matter, and the two reads of existing parameters must add nothing.
TEST_F(AnimationControllerWrapper, UnknownNamesAndOtherKindsChangeNothingWithOneWarningEach) {
  platform::LogCapture capture;
  AnimationController_wrapper::PlayAnim(animator, "jump");
  AnimationController_wrapper::PlayAnim(animator, "speed", 4);   // a float, set as an int
  AnimationController_wrapper::PlayAnim(animator, "bust", true);  // a trigger, set as a bool
  EXPECT_EQ(animator.GetInteger("missing"), 0);
  EXPECT_EQ(animator.GetFloat("speed"), 0.5f);
  EXPECT_FALSE(animator.GetBool("bust"));
  EXPECT_EQ(capture.Texts(LogLevel::Warning),
            (std::vector<std::string>{"Animator on 'Bird': parameter 'jump' does not exist",
                                      "Animator on 'Bird': parameter 'speed' is a float, not an int",
                                      "Animator on 'Bird': parameter 'bust' is a trigger, not a bool",
                                      "Animator on 'Bird': parameter 'missing' does not exist"}));
}

}  // namespace
