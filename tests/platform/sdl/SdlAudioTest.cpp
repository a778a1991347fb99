/*
 * Runs the real SDL2_mixer backend without speakers, by naming the audio driver in the environment
 * before the service is opened. Tests then install the service for their scope, play clips through
 * audio sources and compare the engine's view of the voices with what SDL_mixer reports. Engine
 * frames move the sources' timing, while the music stream advances in real time, which is why some
 * tests sleep. A last test leaves playback aside, decodes the shipped music itself and examines
 * the samples around its loop point.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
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
  // SDL reads this variable when audio is initialised, so it has to be set before the service is
  // opened.
  static void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  // Keeps a driver chosen by one test from leaking into whatever runs next in the process.
  ~SdlAudioTest() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioTest, TheMixerPlaysGameClipsAndFollowsTheSharedTiming) {
  UseDriver("dummy");
  // Capturing starts before the device opens, so warnings from opening count in the final check
  // too.
  platform::LogCapture log;
  std::unique_ptr<platform::VoiceAudioService> audio = platform::SdlAudio::Open();
  // Opening falls back to another implementation when there is no device, so the type tells
  // whether the mixer is really under test.
  auto* mixer = dynamic_cast<platform::SdlAudio*>(audio.get());
  ASSERT_NE(mixer, nullptr) << "fell back to silence";
  EXPECT_TRUE(mixer->deviceFrequency() == 44100 || mixer->deviceFrequency() == 48000);
  // Declared after the service it refers to, so it is destroyed first and does not outlive it.
  platform::ScopedService<platform::AudioService> scope(*audio);
  // Makes the engine's steps advance the service; without it the voices would not run out as
  // frames pass.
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
  // Captured only from here on, so the count below covers the clip's warnings and not those of
  // opening.
  platform::LogCapture log;
  // Built by hand with a length but no readable file, so the source can know how long to play only
  // from that length.
  AudioClip broken;
  broken.path = "/nonexistent/broken.wav";
  broken.length = 1;
  EmptyScene();
  auto& source = scene().CreateGameObject("AudioPlayer").AddComponent<AudioSource>();
  source.PlayOneShot(broken);
  // The second failure of the same clip has to stay quiet, which leaves a single warning.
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
  // A fatal assertion needs a function returning void; it leaves only this helper, not the test
  // that called it.
  ASSERT_EQ(SDL_PushEvent(&removed), 1) << SDL_GetError();
  // Empties the whole queue, so events SDL queued by itself reach the mixer as well.
  SDL_Event event;
  while (SDL_PollEvent(&event)) mixer.HandleEvent(event);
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
  // Streamed music and decoded channels are counted separately by SDL_mixer, so these two checks
  // together show which path the clip took.
  ASSERT_EQ(Mix_PlayingMusic(), 1) << "the music is not streamed";
  EXPECT_EQ(Mix_Playing(-1), 0) << "the music was decoded into a channel";
  // A real wait, because the stream's position moves with the mixer's own clock and not with
  // engine frames.
  SDL_Delay(400);

  platform::LogCapture log;
  const unsigned firstDevice = mixer->deviceId();
  // Neither a different id nor the same id on the capture side may trigger a reopening; the empty
  // log shows that both were ignored.
  DeliverDeviceRemoved(*mixer, firstDevice + 7, false);  // some other device
  DeliverDeviceRemoved(*mixer, firstDevice, true);       // a microphone of the same number
  EXPECT_TRUE(log.Lines().empty()) << "only the open output device matters";
  DeliverDeviceRemoved(*mixer, firstDevice, false);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Info);
  EXPECT_NE(log.Lines()[0].text.find("sound device went away"), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(mixer->deviceId(), 0u);
  EXPECT_TRUE(source.isPlaying());

  ASSERT_EQ(Mix_PlayingMusic(), 1) << "the music did not restart";
  // About 0.4 s had played before the device went. The lower bound leaves some slack yet rules out
  // a restart from 0, and the upper one rules out a jump ahead while tolerating a slow machine.
  const double seconds = mixer->musicSeconds();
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
  source.PlayOneShot(*library.Load<AudioClip>("sounds/level_complete"));
  mixer->Pause();
  // The one-shot holds the only busy channel; the looping music is counted by the second check.
  EXPECT_EQ(Mix_Paused(-1), 1);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  const double heldAt = mixer->musicSeconds();
  // Music that kept running would gain about 0.2 s here, far more than the 0.03 s tolerated.
  SDL_Delay(200);
  EXPECT_NEAR(mixer->musicSeconds(), heldAt, 0.03) << "the music ran on while paused";
  mixer->Resume();
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// The mixer has one music stream: a second source's music takes it over, and
// stopping the first source then leaves the second one's music playing.
TEST_F(SdlAudioTest, MusicTakenOverByAnotherSourceIsNotStoppedByTheFirst) {
  UseDriver("dummy");
  std::unique_ptr<platform::VoiceAudioService> audio = platform::SdlAudio::Open();
  ASSERT_NE(dynamic_cast<platform::SdlAudio*>(audio.get()), nullptr);
  platform::ScopedService<platform::AudioService> scope(*audio);
  platform::AssetLibrary library(TOWNSPOT_DEFAULT_ASSETS);
  AudioClip& music = *library.Load<AudioClip>("sounds/music_loop");
  EmptyScene();
  auto& first = scene().CreateGameObject("First").AddComponent<AudioSource>();
  auto& second = scene().CreateGameObject("Second").AddComponent<AudioSource>();
  // Both sources share one clip, so comparing clips would not tell whose music is playing; the
  // stream's owner has to be known by its source or voice.
  for (AudioSource* source : {&first, &second}) {
    source->clip = &music;
    source->loop = true;
    source->Play();
  }
  first.Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  second.Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlAudioTest, NoAudioDeviceGivesOneWarningAndSilentPlay) {
  // SDL has no driver of this name, so opening fails even on a machine with working sound.
  UseDriver("no-such-driver");
  platform::LogCapture log;
  std::unique_ptr<platform::VoiceAudioService> audio = platform::SdlAudio::Open();
  EXPECT_NE(dynamic_cast<platform::SilentAudio*>(audio.get()), nullptr);
  const auto warnings = log.Texts(platform::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no sound device"), std::string::npos);
}

// The music as the stream decodes it: mono samples at the file's own rate.
std::vector<float> DecodedMusic(const std::string& path, int& rate) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return {};
  rate = static_cast<int>(ov_info(&file, -1)->rate);
  std::vector<float> samples;
  for (;;) {
    float** channels = nullptr;
    int section = 0;
    const long frames = ov_read_float(&file, &channels, 4096, &section);
    // Zero means the end and a negative value an error; both stop the loop, so a damaged file
    // yields what was read up to there.
    if (frames <= 0) break;
    // The channel buffers belong to the decoder and hold only until the next read, so the samples
    // are copied out.
    samples.insert(samples.end(), channels[0], channels[0] + frames);
  }
  // Also closes the file that the open call took.
  ov_clear(&file);
  return samples;
}

// Takes the second difference at each sample in [from, to): a straight run 0, 1, 2 gives 0, a
// spike 0, 1, 0 gives 2. Indices wrap around, so the range may run past the end to cover the loop
// point, and adding n before subtracting 1 keeps the unsigned index from underflowing at 0. The
// vector must not be empty.
float LargestBend(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float largest = 0;
  const std::size_t n = s.size();
  for (std::size_t i = from; i < to; ++i)
    largest = std::max(largest, std::abs(s[(i + 1) % n] - 2 * s[i % n] + s[(i + n - 1) % n]));
  return largest;
}

// Root of the mean square, summed in double so that a long piece does not lose small terms. It
// does not wrap, so from + count must stay within the vector, and count must not be 0.
float Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

// Looping, the end runs into the start: no click (a bend in the wave sharper than in
// three quarters of the music) and no quiet gap at either end, and the stream holds exactly the
// length the game times it by.
TEST(ShippedMusic, TheDecodedLoopRunsOnWithoutASeam) {
  platform::AssetLibrary library(TOWNSPOT_DEFAULT_ASSETS);
  const AudioClip& music = *library.Load<AudioClip>("sounds/music_loop");
  EXPECT_TRUE(music.streamed);
  int rate = 0;
  const std::vector<float> s = DecodedMusic(music.path, rate);
  ASSERT_GT(s.size(), 1000u) << music.path << " does not decode";
  EXPECT_EQ(rate, music.sampleRate);
  // Allows a difference of one sample between the decoded length and the clip's.
  EXPECT_NEAR(static_cast<double>(s.size()) / rate, music.length, 1.0 / rate);
  const std::size_t n = s.size();
  // Transients make the sharpest bends inside; the seam must be as smooth as most of the music.
  constexpr std::size_t kWindow = 64;
  std::vector<float> windows;
  // Starting at 1 and stopping short of n keeps each window's neighbours inside the piece, so the
  // seam does not enter its own yardstick.
  for (std::size_t at = 1; at + kWindow < n; at += kWindow) windows.push_back(LargestBend(s, at, at + kWindow));
  // Puts the upper quartile in its place without a full sort: of 100 windows, the one at index 75.
  std::nth_element(windows.begin(), windows.begin() + windows.size() * 3 / 4, windows.end());
  const float usual = windows[windows.size() * 3 / 4];
  // Covers the last 32 samples and, by wrapping, the first 32.
  EXPECT_LE(LargestBend(s, n - kWindow / 2, n + kWindow / 2), usual) << "a click where the loop starts again";
  // A tenth of a second in samples, 4410 at 44100 Hz. The quieter of the two ends is the one
  // compared, so a gap on either side fails.
  const auto tenth = static_cast<std::size_t>(rate / 10);
  const float endLevel = Rms(s, n - tenth, tenth), startLevel = Rms(s, 0, tenth);
  EXPECT_GT(std::min(endLevel, startLevel), 0.25f * Rms(s, 0, n)) << "a quiet gap at the loop point";
}

}  // namespace
