// What each facade and service component does with no service installed, as the
// rule in ServiceLocator.h has it: optional services drop calls and answer
// "nothing there", required ones throw std::logic_error naming the service.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Social.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tween.h"

namespace {

// Returns the message of the std::logic_error that the call throws. The text for a call that
// throws nothing names no service, so the searches for a service name fail on it. Exceptions of
// other types pass through and fail the test.
template <class Call>
std::string LogicErrorOf(Call call) {
  try {
    call();
  } catch (const std::logic_error& error) {
    return error.what();
  }
  return "no std::logic_error";
}

TEST(MissingService, OptionalServicesDropCallsAndAnswerNothingThere) {
  // The scene is made directly, without an Engine or the engine fixture, so the test itself sets
  // up no services.
  platform::Scene scene("no services", -1);
  platform::GameObject& object = scene.CreateGameObject("Player");
  auto& source = object.AddComponent<platform::AudioSource>();
  auto& agent = object.AddComponent<platform::NavMeshAgent>();

  EXPECT_EQ(platform::Input::touchCount(), 0);
  EXPECT_FALSE(platform::Input::GetMouseButtonDown(0));
  // std::out_of_range is itself a std::logic_error, so the exact type matters here: it reports a
  // bad index and not a missing service.
  EXPECT_THROW(platform::Input::GetTouch(0), std::out_of_range) << "no touches, so no index is valid";
  EXPECT_NO_THROW(platform::Haptics::Pulse(platform::HapticsService::Success, false));
  EXPECT_NO_THROW(platform::Analytics::Initialize());
  bool calledBack = false;
  // The callback is dropped along with the call, so code that waits for it gets no answer;
  // calledBack must still be false below.
  platform::Social::Init([&] { calledBack = true; });
  platform::Social::ActivateApp();
  EXPECT_FALSE(platform::Social::IsInitialized());
  EXPECT_FALSE(calledBack);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  // False means that no path was accepted, the same answer a caller must be ready for without a
  // navigation service.
  EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
}

TEST(MissingService, RequiredServicesThrowALogicErrorNamingTheService) {
  platform::Scene scene("no services", -1);
  platform::GameObject& icon = scene.CreateGameObject("Icon");
  EXPECT_NE(LogicErrorOf([] { platform::PlayerPrefs::GetInt("currentLevel"); }).find("PlayerPrefsService"),
            std::string::npos);
  EXPECT_NE(LogicErrorOf([] { platform::PlayerPrefs::SetInt("currentLevel", 2); }).find("PlayerPrefsService"),
            std::string::npos);
  // The icon is a real object, so the missing service is what makes the call throw.
  EXPECT_NE(LogicErrorOf([&] { platform::Tween::DelayedCall(icon, 1, [] {}); }).find("TweenService"),
            std::string::npos);
}

}  // namespace
