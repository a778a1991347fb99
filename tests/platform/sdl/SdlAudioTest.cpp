#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudio.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "support/EngineFixture.h"

using platform::AudioClip;
using platform::AudioSource;

namespace {

// The SDL2_mixer backend on SDL's dummy driver: a real mixer without speakers.
class SdlAudioTest : public testing_support::EngineFixture {
 protected:
  static void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  ~SdlAudioTest() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioTest, TheMixerPlaysGameClipsAndFollowsTheSharedTiming) {
  UseDriver("dummy");
  platform::LogCapture log;
  std::unique_ptr<platform::VoiceAudioService> audio = platform::SdlAudio::Open();
  auto* mixer = dynamic_cast<platform::SdlAudio*>(audio.get());
  ASSERT_NE(mixer, nullptr) << "fell back to silence";
  EXPECT_TRUE(mixer->deviceFrequency() == 44100 || mixer->deviceFrequency() == 48000);
  platform::ScopedService<platform::AudioService> scope(*audio);
  platform::SystemRegistration mixing = engine_.AddSystem(platform::FramePhase::Animation, *audio);

  platform::AssetLibrary library(TOWNSPOT_DEFAULT_ASSETS);
  AudioClip& click = *library.Load<AudioClip>("sounds/click");
  AudioClip& music = *library.Load<AudioClip>("sounds/music_loop");
  EmptyScene();
  auto& source = scene().CreateGameObject("AudioPlayer").AddComponent<AudioSource>();
  source.clip = &music;
  source.loop = true;
  source.Play();
  for (int i = 0; i < 40; ++i) source.PlayOneShot(click);  // more voices than the first channels
  Step(30);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio->voiceCount(), 1u);  // the clicks have run out, the loop goes on
  platform::Destroy(source.gameObject());
  Step();
  EXPECT_EQ(audio->voiceCount(), 0u);
  mixing.Reset();
  EXPECT_TRUE(log.Texts(platform::LogLevel::Warning).empty());
}

TEST_F(SdlAudioTest, AClipFileThatWillNotDecodeWarnsOnceAndKeepsItsTiming) {
  UseDriver("dummy");
  std::unique_ptr<platform::VoiceAudioService> audio = platform::SdlAudio::Open();
  ASSERT_NE(dynamic_cast<platform::SdlAudio*>(audio.get()), nullptr);
  platform::ScopedService<platform::AudioService> scope(*audio);
  platform::LogCapture log;
  AudioClip broken;
  broken.path = "/nonexistent/broken.wav";
  broken.length = 1;
  EmptyScene();
  auto& source = scene().CreateGameObject("AudioPlayer").AddComponent<AudioSource>();
  source.PlayOneShot(broken);
  source.PlayOneShot(broken);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u);
}

TEST_F(SdlAudioTest, NoAudioDeviceGivesOneWarningAndSilentPlay) {
  UseDriver("no-such-driver");
  platform::LogCapture log;
  std::unique_ptr<platform::VoiceAudioService> audio = platform::SdlAudio::Open();
  EXPECT_NE(dynamic_cast<platform::SilentAudio*>(audio.get()), nullptr);
  const auto warnings = log.Texts(platform::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no sound device"), std::string::npos);
}

}  // namespace
