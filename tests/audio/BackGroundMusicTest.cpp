/*
 * Tests how the background track follows the stored "Music" value, where 0 or nothing stored means
 * on and 1 means off. Changing that value does nothing by itself: the tests write it and then call
 * a method of the music component, which reads it and starts, stops or replaces the track. The
 * track lives on an ordinary player object, so player and voice counts reveal leftovers.
 */
#include <gtest/gtest.h>

#include "AudioSceneFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using audio_testing::AudioSceneFixture;
using audio_testing::EAudio;

class BackGroundMusicTest : public AudioSceneFixture {
 protected:
  // Looks the track up anew on each call, which matters after ChangeBGMusic because the old source
  // is replaced. Throwing makes a missing track fail the test instead of dereferencing an empty
  // reference.
  platform::AudioSource& Track() {
    if (!music_player_->backgroundMusic) throw std::runtime_error("no background track");
    return *music_player_->backgroundMusic;
  }
};

TEST_F(BackGroundMusicTest, WithNothingStoredTheSceneStartsTheLoopingTrackAtItsVolume) {
  StartScene();
  platform::AudioSource& track = Track();
  EXPECT_EQ(track.clip.get(), music_);
  EXPECT_TRUE(track.loop);
  EXPECT_TRUE(track.isPlaying());
  EXPECT_FLOAT_EQ(track.volume, 0.5f);
  EXPECT_EQ(track.gameObject().name(), "AudioPlayer");
}

TEST_F(BackGroundMusicTest, MusicStoredOffKeepsTheTrackStoppedFromTheStart) {
  // Must be stored before StartScene, since the scene's first frame already decides whether the
  // track plays.
  platform::PlayerPrefs::SetInt("Music", 1);
  StartScene();
  EXPECT_FALSE(Track().isPlaying());
  Seconds(5);
  EXPECT_FALSE(Track().isPlaying());
}

TEST_F(BackGroundMusicTest, TheSwitchStopsTheTrackAndRestartsItAtItsOwnVolume) {
  StartScene();
  platform::PlayerPrefs::SetInt("Music", 1);
  music_player_->Start_StopBgMusic();
  EXPECT_FALSE(Track().isPlaying());
  // A volume altered from outside does not survive a restart: 0.9 goes back to the component's own
  // 0.5.
  Track().volume = 0.9f;
  platform::PlayerPrefs::SetInt("Music", 0);
  music_player_->Start_StopBgMusic();
  EXPECT_TRUE(Track().isPlaying());
  EXPECT_FLOAT_EQ(Track().volume, 0.5f);
  EXPECT_EQ(audio_.voiceCount(), 1u);
}

TEST_F(BackGroundMusicTest, AStoredValueOtherThanZeroOrOneLeavesTheTrackAsItIs) {
  StartScene();
  platform::PlayerPrefs::SetInt("Music", 2);
  music_player_->Start_StopBgMusic();
  EXPECT_TRUE(Track().isPlaying());
}

TEST_F(BackGroundMusicTest, StopBgMusicStopsOnlyWhileTheSwitchIsOn) {
  StartScene();
  music_player_->StopBgMusic();
  EXPECT_FALSE(Track().isPlaying());
  // Started by hand so that there is something to stop; with music stored as off, StopBgMusic
  // leaves it playing.
  Track().Play();
  platform::PlayerPrefs::SetInt("Music", 1);
  music_player_->StopBgMusic();
  EXPECT_TRUE(Track().isPlaying());
}

TEST_F(BackGroundMusicTest, ChangeBgMusicWithMusicOnReplacesTheTrackAndPlaysItAtItsOwnVolume) {
  StartScene();
  // Keeps hold of the first player's object to show that it is gone one frame later, leaving one
  // object and one voice. The 0.2 passed next does not last, as the new track ends up at 0.5.
  platform::Ref<platform::GameObject> oldPlayer = Track().gameObject();
  music_player_->ChangeBGMusic(EAudio::SFX_LevelComplete, 0.2f);
  EXPECT_EQ(Track().clip.get(), two_);
  EXPECT_TRUE(Track().loop);
  EXPECT_TRUE(Track().isPlaying());
  EXPECT_FLOAT_EQ(Track().volume, 0.5f);
  Step(1, kStep);
  EXPECT_FALSE(oldPlayer);
  EXPECT_EQ(PlayerObjects(), 1);
  EXPECT_EQ(audio_.voiceCount(), 1u);
}

TEST_F(BackGroundMusicTest, ChangeBgMusicWithMusicOffCreatesTheNewTrackStopped) {
  StartScene();
  platform::PlayerPrefs::SetInt("Music", 1);
  music_player_->ChangeBGMusic(EAudio::SFX_LevelComplete, 0.2f);
  EXPECT_EQ(Track().clip.get(), two_);
  EXPECT_FALSE(Track().isPlaying());
  Step(1, kStep);
  EXPECT_EQ(PlayerObjects(), 1);
}

TEST_F(BackGroundMusicTest, ATrackMissingFromTheCatalogueLeavesTheMusicSilentWithoutFailing) {
  StartScene();
  music_player_->ChangeBGMusic(EAudio::SFX_ItemClicked, 0.2f);
  // The old track is given up even though no new one was found. Both calls that follow must cope
  // with the empty reference.
  EXPECT_FALSE(music_player_->backgroundMusic);
  music_player_->Start_StopBgMusic();
  music_player_->StopBgMusic();
  Step(1, kStep);
  EXPECT_EQ(PlayerObjects(), 0);
}

TEST_F(BackGroundMusicTest, DestroyingTheMusicComponentSilencesItsTrackButKeepsThePlayerObject) {
  StartScene();
  platform::Ref<platform::AudioSource> track = &Track();
  platform::Destroy(*music_player_);
  Step(1, kStep);
  Step(1, kStep);
  // The source is destroyed along with the component and its voice ends, but the object that
  // carried it stays in the scene.
  EXPECT_FALSE(track);
  EXPECT_EQ(audio_.voiceCount(), 0u);
  EXPECT_EQ(PlayerObjects(), 1);
}

}  // namespace
