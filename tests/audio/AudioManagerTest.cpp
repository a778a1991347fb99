/*
 * Tests that the sound manager turns play requests into player objects and haptic pulses, and that
 * it refuses them when the matching switch is off. Requests go through the manager or straight to
 * AudioPlayer::Play, and the checks read the returned source, the number of player objects and the
 * recorded pulses. Time moves in frames of 0.25 s, so a clip end can be checked to the exact
 * frame. The last tests cover the shared manager instance when a second manager appears and when
 * the scene is replaced.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "audio/AudioPlayer.h"
#include "AudioSceneFixture.h"
#include "platform/core/Time.h"

namespace {

using audio_testing::AudioSceneFixture;
using audio_testing::EAudio;
using Type = AudioManager::AudioType;

// The constructor also runs the first frame, so manager_ and settings_ are set before a test body
// begins, and the player count starts at zero.
class AudioManagerTest : public AudioSceneFixture {
 protected:
  // The manager and the settings without background music, so only requests make players.
  AudioManagerTest() { StartScene(0, false); }
};

// One play request under a given pair of switch settings, with the expected outcome. A status of 1
// means off; 0 and 2 both count as on.
struct MuteCase {
  const char* name;
  int sfxStatus;
  int musicStatus;
  Type type;
  bool loopingForm;  // Play(id, volume, IsLoop, type) rather than the one-shot form
  bool plays;
};

// Each case starts from a freshly built scene, so switch settings and players never carry over
// from one row to the next.
class Muting : public AudioManagerTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(Muting, OnlyTheSwitchOfTheRequestTypeRefusesIt) {
  const MuteCase& c = GetParam();
  settings_->SetSfxStatus(c.sfxStatus);
  settings_->SetMusicStatus(c.musicStatus);
  auto source = c.loopingForm ? manager_->Play(EAudio::SFX_ButtonClick, 1.0f, true, c.type)
                              : manager_->Play(EAudio::SFX_ButtonClick, 1.0f, c.type);
  // No frame runs between the request and these checks, so an accepted click is still present and
  // a refused one is shown to have made no object at all, rather than one that was removed later.
  EXPECT_EQ(static_cast<bool>(source), c.plays);
  EXPECT_EQ(PlayerObjects(), c.plays ? 1 : 0);
  if (c.plays) {
    EXPECT_TRUE(source->isPlaying());
  }
}

// The rows set the two switches to opposite values where possible, so a request that looked at the
// wrong switch would fail. Looping music is the exception to muting: with music status 1 the
// one-shot form is refused, yet the looping form still plays. The lambda turns each name into the
// test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Switches, Muting,
    ::testing::Values(MuteCase{"SfxOffRefusesASound", 1, 0, Type::Sound, false, false},
                      MuteCase{"SfxOnPlaysASound", 0, 1, Type::Sound, false, true},
                      MuteCase{"SfxOffRefusesALoopingSound", 1, 0, Type::Sound, true, false},
                      MuteCase{"MusicOffRefusesAOneShotMusic", 0, 1, Type::Music, false, false},
                      MuteCase{"MusicOffStillPlaysALoopingMusic", 0, 1, Type::Music, true, true},
                      MuteCase{"SfxOffDoesNotTouchMusic", 1, 0, Type::Music, false, true},
                      MuteCase{"NoneIsNeverMuted", 1, 1, Type::None, false, true},
                      MuteCase{"NoneIsNeverMutedLooping", 1, 1, Type::None, true, true},
                      MuteCase{"OnlyExactlyOneIsOff", 2, 2, Type::Sound, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, AOneShotPlaysTheClipOnceAtTheGivenVolumeAndDoesNotLoop) {
  auto source = manager_->Play(EAudio::SFX_LevelComplete, 0.3f, Type::Sound);
  ASSERT_TRUE(source);
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_FALSE(source->loop);
  EXPECT_EQ(audio_.voiceCount(), 1u);
  // Eight frames of 0.25 s cover the whole 2 s clip. The object itself stays until 4 s, so the
  // source can still be read here.
  Seconds(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioManagerTest, TheFirstOfTwoEntriesWithTheSameIdIsPlayed) {
  // The catalogue lists this id with the 2 s clip first and the click second. Asking three times
  // would expose a choice that alternates between them.
  for (int i = 0; i < 3; ++i) {
    auto source = manager_->Play(EAudio::SFX_TaskComplete, 1.0f, false, Type::Sound);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->clip.get(), two_);
  }
}

TEST_F(AudioManagerTest, AnIdMissingFromTheCatalogueCreatesNothing) {
  EXPECT_FALSE(manager_->Play(EAudio::SFX_ItemClicked, 1.0f, Type::Sound));
  EXPECT_FALSE(manager_->Play(EAudio::SFX_ItemClicked, 1.0f, true, Type::Music));
  // Counted before any frame runs: an unknown id never gets a player object, unlike an entry
  // without a clip, whose object exists until the frame ends.
  EXPECT_EQ(PlayerObjects(), 0);
}

TEST_F(AudioManagerTest, AnEntryWithoutAClipGetsNoSourceNoWaitAndItsObjectGoesAtTheEndOfTheFrame) {
  for (bool oneShot : {true, false}) {
    AudioPlayerData request;
    request.oneShot = oneShot;
    bool completed = false;
    // The request leaves audioClip unset. Play still returns a player that can be used until the
    // next step, but it has no source and its callback never runs.
    AudioPlayer& player = AudioPlayer::Play(request, [&] { completed = true; });
    EXPECT_FALSE(player.GetAudioSource());
    EXPECT_EQ(player.gameObject().GetComponent<platform::AudioSource>(), nullptr);
    Step(1, kStep);
    EXPECT_EQ(PlayerObjects(), 0);
    EXPECT_FALSE(completed);
  }
  // The same case through the manager: the id has an entry whose clip is null, so the caller gets
  // an empty source.
  EXPECT_FALSE(manager_->Play(EAudio::SFX_LevelFailed, 1.0f, Type::Sound));
  Step(1, kStep);
  EXPECT_EQ(PlayerObjects(), 0);
}

// A sound that ends: its callback one clip length after the start, its object
// removed one clip length later, both on game time.
class EndingSound : public AudioManagerTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Requests the 2 s clip directly from AudioPlayer, since the callback is passed there; the
  // parameter picks the one-shot or the plain form, and both must end alike.
  AudioPlayer& PlayTwoSeconds() {
    AudioPlayerData request;
    request.oneShot = GetParam();
    request.audioClip = two_;
    return AudioPlayer::Play(request, [this] { ++callbacks_; });
  }
  int callbacks_ = 0;
};

TEST_P(EndingSound, RunsItsCallbackAtOneClipLengthAndIsGoneAtTwo) {
  platform::Ref<AudioPlayer> player = PlayTwoSeconds();
  // Checks one frame before and right on each deadline: 1.75 s no callback, 2 s callback, 3.75 s
  // object still there, 4 s object gone. The final count shows that removal does not run the
  // callback again.
  Seconds(1.75f);
  EXPECT_EQ(callbacks_, 0);
  Seconds(0.25f);
  EXPECT_EQ(callbacks_, 1);
  Seconds(1.75f);
  EXPECT_TRUE(player);
  Seconds(0.25f);
  EXPECT_FALSE(player);
  EXPECT_EQ(PlayerObjects(), 0);
  EXPECT_EQ(callbacks_, 1);
}

// Freezes time once in each waiting phase. One second before and one after the first freeze add up
// to the clip length, so the 40 frozen frames count for nothing; the second freeze does the same
// to the wait before removal.
TEST_P(EndingSound, WaitsNotWhileTheTimeScaleIsZero) {
  platform::Ref<AudioPlayer> player = PlayTwoSeconds();
  Seconds(1);
  platform::Time::SetTimeScale(0);
  Seconds(10);
  EXPECT_EQ(callbacks_, 0);
  platform::Time::SetTimeScale(1);
  Seconds(1);
  EXPECT_EQ(callbacks_, 1);
  platform::Time::SetTimeScale(0);
  Seconds(10);
  EXPECT_TRUE(player);
  platform::Time::SetTimeScale(1);
  Seconds(2);
  EXPECT_FALSE(player);
}

INSTANTIATE_TEST_SUITE_P(OneShotAndPlainPlay, EndingSound, ::testing::Bool());

TEST_F(AudioManagerTest, ALoopingPlayerIsNeverRemovedByItself) {
  auto source = manager_->Play(EAudio::SFX_LevelComplete, 1.0f, true, Type::Sound);
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->loop);
  // Fifteen lengths of the 2 s clip, far beyond the 4 s after which a sound that does not loop is
  // gone.
  Seconds(30);
  EXPECT_TRUE(source);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(PlayerObjects(), 1);
}

TEST_F(AudioManagerTest, APlainPlayThatDoesNotLoopEndsLikeAOneShot) {
  auto source = manager_->Play(EAudio::SFX_LevelComplete, 1.0f, false, Type::Sound);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->clip.get(), two_);
  Seconds(4);
  EXPECT_FALSE(source);
}

TEST_F(AudioManagerTest, PlayHapticSendsAPulseWithoutFallbackUnlessTheStatusIsExactlyOne) {
  for (int status : {0, 2, 1}) {
    // Starting each round with an empty record lets the total size show that no pulse of another
    // kind was sent as well.
    haptics_.Clear();
    settings_->SetHapticStatus(status);
    manager_->PlayHaptic(platform::HapticsService::HeavyImpact);
    EXPECT_EQ(Pulses(platform::HapticsService::HeavyImpact), status == 1 ? 0 : 1) << "status " << status;
    EXPECT_EQ(haptics_.pulses().size(), status == 1 ? 0u : 1u);
  }
}

TEST_F(AudioManagerTest, PlaySfxAndTheButtonEntryPointPlayAClickThenAPulse) {
  manager_->PlaySFX(EAudio::SFX_ButtonClick, platform::HapticsService::Warning);
  manager_->OnButton_Play();
  // Without a haptic argument a sound sends no pulse, so three players go with just two pulses. No
  // frame has run, so all three clicks are still counted.
  manager_->PlaySFX(EAudio::SFX_ButtonClick);
  EXPECT_EQ(PlayerObjects(), 3);
  EXPECT_EQ(Pulses(platform::HapticsService::Warning), 1);
  EXPECT_EQ(Pulses(platform::HapticsService::Selection), 1);
  EXPECT_EQ(haptics_.pulses().size(), 2u);
  settings_->SetSfxStatus(1);
  manager_->OnButton_Play();
  EXPECT_EQ(PlayerObjects(), 3);
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItsOwnObjectAndTheFirstStaysRegistered) {
  BuildObjects(platform::Json::parse(R"([{"id": "second", "name": "SecondAudio",
      "components": [{"type": "AudioManager", "m_AudioDataSO": "@data/TestSounds"}]}])"));
  // The reference is taken before the step because the duplicate object is gone after that frame;
  // the reference then reads as empty instead of dangling.
  platform::Ref<platform::GameObject> second = Object("SecondAudio");
  Step(1, kStep);
  EXPECT_FALSE(second);
  EXPECT_EQ(AudioManager::Instance.get(), manager_);
}

TEST_F(AudioManagerTest, AManagerOfAReloadedSceneRegistersItselfOnceTheOldOneIsGone) {
  // Replacing the scene must clear the instance first, otherwise the new manager would count as a
  // second one and be removed. StartScene then points manager_ at the new object.
  EmptyScene();
  EXPECT_FALSE(AudioManager::Instance);
  StartScene(0, false);
  EXPECT_EQ(AudioManager::Instance.get(), manager_);
}

}  // namespace
