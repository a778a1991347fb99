/*
 * Drives the settings panel by pressing its buttons and checks the switches, the stored
 * preferences, the pictures, the clicks and the light pulses that follow. In all of these a status
 * of 0 means on and 1 means off. Preferences that a test needs are written before StartScene,
 * because the statuses are loaded when the scene starts. The helpers turn three values into one
 * short string, always in the order sound, music, haptics, so one comparison covers all three
 * switches. The click and pulse helpers report only what is new since their last call, so each
 * press can be judged by itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioSceneFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using audio_testing::AudioSceneFixture;
using Light = std::integral_constant<int, platform::HapticsService::LightImpact>;

class SettingControllerTest : public AudioSceneFixture {
 protected:
  // Reading "on off on" therefore means that only the music is off.
  std::string Pictures() { return Picture("sfx") + " " + Picture("music") + " " + Picture("haptic"); }
  // Reads the preferences directly and not through the controller. A key that was never written
  // gives -1, so an empty store reads "-1-1-1" and cannot be mistaken for a row of statuses.
  std::string Stored() {
    return std::to_string(platform::PlayerPrefs::GetInt("SFX", -1)) + std::to_string(platform::PlayerPrefs::GetInt("Music", -1)) +
           std::to_string(platform::PlayerPrefs::GetInt("Haptic", -1));
  }
  // Uses the same order and digits as Stored, so one expected string can be checked against both.
  std::string Statuses() {
    return std::to_string(settings_->SfxStatus()) + std::to_string(settings_->MusicStatus()) +
           std::to_string(settings_->HapticStatus());
  }
  // Clicks made since the last call: the one-shot players of the click clip.
  int NewClicks() {
    // Players of earlier clicks are counted again on each call, and the difference from the last
    // total gives the new ones. This holds only while those players stay in the scene; one removed
    // between two calls would lower the result.
    int clicks = 0;
    for (auto* player : scene().FindObjectsOfType<AudioPlayer>())
      if (player->m_AudioPlayerData.audioClip.get() == click_ && player->m_AudioPlayerData.oneShot) ++clicks;
    const int fresh = clicks - clicksSeen_;
    clicksSeen_ = clicks;
    return fresh;
  }
  int NewLightPulses() {
    // Here the record is emptied after counting, so no running total is needed as it is for
    // clicks.
    const int pulses = Pulses(Light::value);
    haptics_.Clear();
    return pulses;
  }
  // The total at the last NewClicks call. Tests call NewClicks once after StartScene and drop the
  // result, so that anything counted up to then is not charged to the first press.
  int clicksSeen_ = 0;
};

// One start of the scene: what was stored before it, the default it was given, and what must be
// seen afterwards. The statuses string is expected both from the controller and from the store.
struct LoadCase {
  const char* name;
  int defaultStatus;
  int storedSfx, storedMusic, storedHaptic;  // -1: never stored
  const char* statuses;
  const char* pictures;
};

class StatusLoading : public SettingControllerTest, public ::testing::WithParamInterface<LoadCase> {};

// A stored value of -1 skips the write, so the key is really missing and the default has to fill
// in. With nothing stored and a default of 1, the store goes from "-1-1-1" to "111", which shows
// that the default itself is written back.
TEST_P(StatusLoading, StoredValuesWinOverTheDefaultAndAreWrittenBack) {
  const LoadCase& c = GetParam();
  if (c.storedSfx >= 0) platform::PlayerPrefs::SetInt("SFX", c.storedSfx);
  if (c.storedMusic >= 0) platform::PlayerPrefs::SetInt("Music", c.storedMusic);
  if (c.storedHaptic >= 0) platform::PlayerPrefs::SetInt("Haptic", c.storedHaptic);
  StartScene(c.defaultStatus);
  EXPECT_EQ(Statuses(), c.statuses);
  EXPECT_EQ(Stored(), c.statuses);
  EXPECT_EQ(Pictures(), c.pictures);
}

// The last row stores 2 for the sound: it is kept and written back as 2, not corrected to 1, while
// its picture shows off. The case names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    FirstAndLaterStarts, StatusLoading,
    ::testing::Values(LoadCase{"NothingStoredDefaultOn", 0, -1, -1, -1, "000", "on on on"},
                      LoadCase{"NothingStoredDefaultOff", 1, -1, -1, -1, "111", "off off off"},
                      LoadCase{"StoredMusicOffWinsOverDefaultOn", 0, -1, 1, -1, "010", "on off on"},
                      LoadCase{"StoredOnWinsOverDefaultOff", 1, 0, 0, 0, "000", "on on on"},
                      LoadCase{"AnOddStoredValueShowsAsOff", 0, 2, -1, -1, "200", "off on on"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingControllerTest, ThePanelStartsHiddenEvenWhenAuthoredShown) {
  StartScene();
  EXPECT_FALSE(Object("panel").activeSelf());
}

// Passes everything to the fixture's store and notes, at each write, what the
// property read at that moment.
class WatchingStore final : public platform::PlayerPrefsService {
 public:
  // The inner store is held by reference and must outlive this object.
  WatchingStore(platform::PlayerPrefsService& inner, std::function<int()> watched) : inner_(inner), watched_(std::move(watched)) {}
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  int GetInt(std::string_view key, int defaultValue) const override { return inner_.GetInt(key, defaultValue); }
  void SetInt(std::string_view key, int value) override {
    // The watched value is read before the write is passed on. A value that is still the old one
    // here proves that the field had not changed when the store was called.
    seenAtWrite.push_back(watched_());
    inner_.SetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return inner_.GetString(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) override { inner_.SetString(key, value); }
  void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
  void DeleteAll() override { inner_.DeleteAll(); }
  bool WriteBatch(const platform::PreferenceBatch& batch) override { return inner_.WriteBatch(batch); }
  std::vector<int> seenAtWrite;

 private:
  platform::PlayerPrefsService& inner_;
  std::function<int()> watched_;
};

// The watching store is put in place after StartScene, so the writes made while loading are not
// recorded. The expected list holds a single 0: one write, made while the status was still 0.
TEST_F(SettingControllerTest, WritingAStatusStoresItBeforeTheFieldChanges) {
  StartScene();
  WatchingStore watching(*store_, [this] { return settings_->SfxStatus(); });
  // Declared after the watching store, so it is destroyed first and the service never refers to a
  // store that is gone.
  platform::ScopedService<platform::PlayerPrefsService> scope(watching);
  settings_->SetSfxStatus(1);
  EXPECT_EQ(watching.seenAtWrite, std::vector<int>{0});
  EXPECT_EQ(settings_->SfxStatus(), 1);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("SFX"), 1);
}

// The click is decided by the status after the flip: going from 0 to 1 is silent, going back to 0
// clicks. The pulse comes both times because the haptics switch stays on.
TEST_F(SettingControllerTest, TheSoundButtonFlipsTheSwitchAndClicksOnlyWhenSwitchedOn) {
  StartScene();
  NewClicks();
  Press("sfx");
  EXPECT_EQ(Stored(), "100");
  EXPECT_EQ(NewClicks(), 0);
  EXPECT_EQ(NewLightPulses(), 1);
  EXPECT_EQ(Picture("sfx"), "off");
  Press("sfx");
  EXPECT_EQ(Stored(), "000");
  EXPECT_EQ(NewClicks(), 1);
  EXPECT_EQ(NewLightPulses(), 1);
  EXPECT_EQ(Picture("sfx"), "on");
}

// Starts with haptics off, so the first press turns them on and is felt, and the second turns them
// off and is not. Both presses click, since the sound switch is never touched.
TEST_F(SettingControllerTest, TheHapticsButtonPulsesOnlyWhenSwitchedOn) {
  platform::PlayerPrefs::SetInt("Haptic", 1);
  StartScene();
  NewClicks();
  Press("haptic");
  EXPECT_EQ(Stored(), "000");
  EXPECT_EQ(NewClicks(), 1);
  EXPECT_EQ(NewLightPulses(), 1);
  EXPECT_EQ(Picture("haptic"), "on");
  Press("haptic");
  EXPECT_EQ(Stored(), "001");
  EXPECT_EQ(NewClicks(), 1);
  EXPECT_EQ(NewLightPulses(), 0);
  EXPECT_EQ(Picture("haptic"), "off");
}

TEST_F(SettingControllerTest, TheMusicButtonStopsTheTrackAndRestartsItFromItsBeginning) {
  StartScene();
  // The same source is held through both presses, so stopping and playing again are seen on one
  // track.
  platform::AudioSource& track = *music_player_->backgroundMusic;
  NewClicks();
  Press("music");
  EXPECT_EQ(Stored(), "010");
  EXPECT_FALSE(track.isPlaying());
  EXPECT_EQ(Picture("music"), "off");
  EXPECT_EQ(NewClicks(), 1);
  EXPECT_EQ(NewLightPulses(), 1);
  Press("music");
  EXPECT_EQ(Stored(), "000");
  EXPECT_TRUE(track.isPlaying());
  EXPECT_EQ(Picture("music"), "on");
  EXPECT_EQ(NewClicks(), 1);
}

// A flip computed as 1 minus the status would turn 5 into -4, so this fixes that a status other
// than 0 goes to 0.
TEST_F(SettingControllerTest, AnOddStatusBecomesOnAtTheNextPress) {
  platform::PlayerPrefs::SetInt("Music", 5);
  StartScene();
  Press("music");
  EXPECT_EQ(settings_->MusicStatus(), 0);
  EXPECT_EQ(Picture("music"), "on");
}

// The final check of the store shows that opening and closing the panel leaves the three switches
// alone.
TEST_F(SettingControllerTest, TheSettingsButtonShowsAndHidesThePanelWithAClickAndAPulseEachTime) {
  StartScene();
  NewClicks();
  Press("gear");
  EXPECT_TRUE(Object("panel").activeInHierarchy());
  EXPECT_EQ(NewClicks(), 1);
  EXPECT_EQ(NewLightPulses(), 1);
  Press("gear");
  EXPECT_FALSE(Object("panel").activeInHierarchy());
  EXPECT_EQ(NewClicks(), 1);
  EXPECT_EQ(NewLightPulses(), 1);
  EXPECT_EQ(Stored(), "000");
}

// With both switches off the panel still opens, only without click or pulse.
TEST_F(SettingControllerTest, TheToggleFollowsTheSwitchesForItsClickAndPulse) {
  platform::PlayerPrefs::SetInt("SFX", 1);
  platform::PlayerPrefs::SetInt("Haptic", 1);
  StartScene();
  NewClicks();
  Press("gear");
  EXPECT_TRUE(Object("panel").activeInHierarchy());
  EXPECT_EQ(NewClicks(), 0);
  EXPECT_EQ(NewLightPulses(), 0);
}

// Calls ChangeImage directly, with no press, and expects only the haptics picture to change.
TEST_F(SettingControllerTest, ChangeImageUsesTheFirstHolderOfASwitch) {
  StartScene();
  settings_->ChangeImage(SettingController::buttonName::HAPTIC, 1);
  EXPECT_EQ(Pictures(), "on on off");
  settings_->ChangeImage(SettingController::buttonName::HAPTIC, 0);
  EXPECT_EQ(Pictures(), "on on on");
}

}  // namespace
