/*
 * Tests the static haptic functions, which send a pulse only while their own stored flag,
 * "IsHapticOn", allows it. The first three tests run in the empty scene, so the flag alone decides
 * there. The last one adds the settings panel and shows that its vibration switch is a second,
 * separate gate: both must be open for a pulse to go out.
 */
#include <gtest/gtest.h>

#include "AudioSceneFixture.h"
#include "audio/HapticTouchManager.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using audio_testing::AudioSceneFixture;
using Kind = platform::HapticsService::Kind;

class HapticTouchManagerTest : public AudioSceneFixture {};

TEST_F(HapticTouchManagerTest, TheFlagIsOnWhenNeverStoredAndStoresOneOrZero) {
  EXPECT_TRUE(HapticTouchManager::isHpaticEnable());
  // Reading the flag falls back to on without writing the key.
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("IsHapticOn"));
  HapticTouchManager::SetisHpaticEnable(false);
  // The fallback of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("IsHapticOn", -1), 0);
  EXPECT_FALSE(HapticTouchManager::isHpaticEnable());
  HapticTouchManager::SetisHpaticEnable(true);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("IsHapticOn", -1), 1);
  // Only a stored 1 counts as on, so 2 reads as off.
  platform::PlayerPrefs::SetInt("IsHapticOn", 2);
  EXPECT_FALSE(HapticTouchManager::isHpaticEnable());
}

TEST_F(HapticTouchManagerTest, TheSevenPulsesAreSentOnlyWhileTheFlagIsSet) {
  const std::vector<std::pair<void (*)(), int>> pulses = {
      {HapticTouchManager::LightHapticTouch, Kind::LightImpact},
      {HapticTouchManager::HeavyHapticTouch, Kind::HeavyImpact},
      {HapticTouchManager::MediumHapticTouch, Kind::MediumImpact},
      {HapticTouchManager::SuccessHapticTouch, Kind::Success},
      {HapticTouchManager::WarningHapticTouch, Kind::Warning},
      {HapticTouchManager::FailureHapticTouch, Kind::Failure},
      {HapticTouchManager::SelectionHapticTouch, Kind::Selection}};
  // Clearing before each call ties the single recorded pulse to that function; the comparison also
  // requires that fallback is not allowed.
  for (const auto& [pulse, kind] : pulses) {
    haptics_.Clear();
    pulse();
    ASSERT_EQ(haptics_.pulses().size(), 1u) << "kind " << kind;
    EXPECT_EQ(haptics_.pulses()[0], (platform::RecordingHaptics::RecordedPulse{kind, false}));
  }
  HapticTouchManager::SetisHpaticEnable(false);
  haptics_.Clear();
  for (const auto& entry : pulses) entry.first();
  EXPECT_TRUE(haptics_.pulses().empty());
}

TEST_F(HapticTouchManagerTest, TheMediumPulseWritesItsErrorLineOnlyWhileEnabled) {
  platform::LogCapture log;
  HapticTouchManager::MediumHapticTouch();
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Medium Haptic"), 1);
  HapticTouchManager::SetisHpaticEnable(false);
  HapticTouchManager::MediumHapticTouch();
  // The count stays at 1 because the disabled call returns without logging a second line.
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Medium Haptic"), 1);
}

TEST_F(HapticTouchManagerTest, NoSettingsButtonChangesTheFlagButTheVibrationSwitchGatesItToo) {
  StartScene();
  // Each button is pressed once, so the haptic row goes from on to off while the flag's key stays
  // unwritten.
  for (const char* button : {"sfx", "music", "haptic", "gear"}) Press(button);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("IsHapticOn"));
  haptics_.Clear();
  HapticTouchManager::LightHapticTouch();
  HapticTouchManager::MediumHapticTouch();
  EXPECT_TRUE(haptics_.pulses().empty()) << "Vibration is off";
  Press("haptic");
  // Drops anything recorded during the press, so the one pulse counted below comes from the light
  // touch.
  haptics_.Clear();
  HapticTouchManager::LightHapticTouch();
  EXPECT_EQ(haptics_.pulses().size(), 1u);
}

}  // namespace
