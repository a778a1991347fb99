#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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

// The device events as SDL delivers them, through its event queue.
void DeliverDeviceRemoved(platform::SdlAudio& mixer, unsigned device, bool capture) {
  SDL_Event removed{};
  removed.type = SDL_AUDIODEVICEREMOVED;
  removed.adevice.which = device;
  removed.adevice.iscapture = capture ? 1 : 0;
  ASSERT_EQ(SDL_PushEvent(&removed), 1) << SDL_GetError();
  SDL_Event event;
  while (SDL_PollEvent(&event)) mixer.HandleEvent(event);
}

// How many sample frames `turned` is `original` turned by, or -1 when it is not a turn of it.
long TurnOf(const Mix_Chunk& original, const Mix_Chunk& turned, int frameBytes) {
  if (original.alen != turned.alen) return -1;
  const std::vector<Uint8> doubled = [&] {
    std::vector<Uint8> twice(original.abuf, original.abuf + original.alen);
    twice.insert(twice.end(), original.abuf, original.abuf + original.alen);
    return twice;
  }();
  for (Uint32 frame = 0; frame * frameBytes < original.alen; ++frame)
    if (std::equal(turned.abuf, turned.abuf + turned.alen, doubled.begin() + frame * frameBytes)) return frame;
  return -1;
}

TEST_F(SdlAudioTest, WhenTheDeviceGoesTheMixerReopensAndTheMusicGoesOnWhereItWas) {
  UseDriver("dummy");
  std::unique_ptr<platform::VoiceAudioService> audio = platform::SdlAudio::Open();
  auto* mixer = dynamic_cast<platform::SdlAudio*>(audio.get());
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(mixer->deviceId(), 0u);
  platform::ScopedService<platform::AudioService> scope(*audio);
  platform::AssetLibrary library(TOWNSPOT_DEFAULT_ASSETS);
  AudioClip& music = *library.Load<AudioClip>("sounds/music_loop");
  EmptyScene();
  auto& source = scene().CreateGameObject("AudioPlayer").AddComponent<AudioSource>();
  source.clip = &music;
  source.loop = true;
  source.Play();
  ASSERT_EQ(Mix_Playing(-1), 1);
  SDL_Delay(400);

  platform::LogCapture log;
  const unsigned firstDevice = mixer->deviceId();
  DeliverDeviceRemoved(*mixer, firstDevice + 7, false);  // some other device
  DeliverDeviceRemoved(*mixer, firstDevice, true);       // a microphone of the same number
  EXPECT_TRUE(log.Lines().empty()) << "only the open output device matters";
  DeliverDeviceRemoved(*mixer, firstDevice, false);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Info);
  EXPECT_NE(log.Lines()[0].text.find("sound device went away"), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(mixer->deviceId(), 0u);
  EXPECT_TRUE(source.isPlaying());

  int channel = -1;
  for (int candidate = 0; candidate < Mix_AllocateChannels(-1); ++candidate)
    if (Mix_Playing(candidate)) channel = candidate;
  ASSERT_GE(channel, 0) << "the music did not restart";
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_Chunk* original = Mix_LoadWAV(music.path.c_str());
  ASSERT_NE(original, nullptr);
  const long turn = TurnOf(*original, *Mix_GetChunk(channel), channels * SDL_AUDIO_BITSIZE(format) / 8);
  Mix_FreeChunk(original);
  ASSERT_GE(turn, 0) << "the restarted loop is not the music";
  const double seconds = static_cast<double>(turn) / frequency;
  EXPECT_GT(seconds, 0.35) << "started again from the beginning";
  EXPECT_LT(seconds, 1.5);
}

TEST_F(SdlAudioTest, PausedSoundsHoldTheirPlaceAndGoOnWhenResumed) {
  UseDriver("dummy");
  std::unique_ptr<platform::VoiceAudioService> audio = platform::SdlAudio::Open();
  auto* mixer = dynamic_cast<platform::SdlAudio*>(audio.get());
  ASSERT_NE(mixer, nullptr);
  platform::ScopedService<platform::AudioService> scope(*audio);
  platform::AssetLibrary library(TOWNSPOT_DEFAULT_ASSETS);
  EmptyScene();
  auto& source = scene().CreateGameObject("AudioPlayer").AddComponent<AudioSource>();
  source.clip = library.Load<AudioClip>("sounds/music_loop");
  source.loop = true;
  source.Play();
  mixer->Pause();
  EXPECT_EQ(Mix_Paused(-1), 1);
  mixer->Resume();
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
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
