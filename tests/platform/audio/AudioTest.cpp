/*
 * Checks how long sounds play, what ends them, and how sound files load. The fixture ties an audio
 * backend to the engine's frames, so voices age by stepped game time and no real playback is
 * needed. SilentAudio serves for the timing rules; HookRecorder writes down the calls a backend
 * receives, which shows whether a voice was cut off or ran out by itself. The SoundClips tests
 * need no engine: they load the shipped files, damaged copies and a missing file through an
 * AssetLibrary.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/content/AssetLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/audio/SilentAudio.h"
#include "support/EngineFixture.h"

using platform::AudioClip;
using platform::AudioSource;
using platform::GameObject;

namespace {

// Records what the shared voice bookkeeping asks of a backend.
class HookRecorder final : public platform::VoiceAudioService {
 public:
  std::vector<std::string> calls;
  std::vector<float> volumes;  // last volume set per channel

 protected:
  // The channel is the next index in volumes, so numbers run 0, 1, 2 in order of starting and are
  // not reused. Expected call lists can therefore name voices by number.
  int StartSound(const AudioClip&, float volume, bool loop) override {
    const int channel = static_cast<int>(volumes.size());
    volumes.push_back(volume);
    calls.push_back("start " + std::to_string(channel) + (loop ? " loop" : ""));
    return channel;
  }
  // Halt is for a voice cut off while sounding, release for one that reached its end; the tests
  // tell them apart by these words.
  void HaltSound(int channel) override { calls.push_back("halt " + std::to_string(channel)); }
  void ReleaseSound(int channel) override { calls.push_back("release " + std::to_string(channel)); }
  // The channel indexes volumes directly, so it must be one that StartSound returned. This leaves
  // no entry in calls, which keeps the expected lists short.
  void SetSoundVolume(int channel, float volume) override { volumes[static_cast<std::size_t>(channel)] = volume; }
};

// Takes the backend as a parameter, so the same clip, sources and stepping serve both SilentAudio
// and HookRecorder.
template <class Backend>
class AudioFixture : public testing_support::EngineFixture {
 protected:
  static constexpr float kStep = 0.25f;  // exact in binary, so clip ends fall on frames

  AudioFixture() : audioScope_(audio_) {
    // The audio is ticked as part of each engine frame; without this registration no voice would
    // ever run out.
    audioTick_ = engine_.AddSystem(platform::FramePhase::Animation, audio_);
    EmptyScene();
    auto clip = std::make_unique<AudioClip>();
    clip->length = 2;
    // The library owns the clip and this pointer only borrows it. The cast is sound because the
    // asset just added is an AudioClip.
    twoSeconds_ = static_cast<AudioClip*>(&assets_.Add("test/two_seconds", std::move(clip)));
  }
  AudioSource& Source(bool loop = false) {
    GameObject& object = scene().CreateGameObject("AudioPlayer");
    auto& source = object.AddComponent<AudioSource>();
    // Sources stay quiet until a test starts them, so voice counts and call lists hold nothing
    // unexpected.
    source.playOnAwake = false;
    source.clip = twoSeconds_;
    source.loop = loop;
    return source;
  }
  // The division is cut to whole steps, so pass multiples of 0.25: 1.75 s makes 7 steps, while 0.3
  // s would make just one.
  void Seconds(float seconds) { Step(static_cast<int>(seconds / kStep), kStep); }

  // Declared before the scope and the tick registration that refer to it, so it is destroyed after
  // both.
  Backend audio_;
  platform::ScopedService<platform::AudioService> audioScope_;
  platform::SystemRegistration audioTick_;
  AudioClip* twoSeconds_ = nullptr;
};

using SilentAudioTest = AudioFixture<platform::SilentAudio>;

TEST_F(SilentAudioTest, AOneShotAndAPlainPlayLastExactlyTheClipLengthOfGameTime) {
  AudioSource& oneShot = Source();
  AudioSource& plain = Source();
  oneShot.PlayOneShot(*twoSeconds_, 0.5f);
  plain.Play();
  Seconds(1.75f);
  EXPECT_TRUE(oneShot.isPlaying());
  EXPECT_TRUE(plain.isPlaying());
  // Seven steps have passed and the eighth brings the total to exactly 2 s, the clip's length. The
  // sound has to end on that frame, not one later.
  Seconds(0.25f);
  EXPECT_FALSE(oneShot.isPlaying());
  EXPECT_FALSE(plain.isPlaying());
  EXPECT_EQ(audio_.voiceCount(), 0u);
}

TEST_F(SilentAudioTest, ALoopPlaysUntilStoppedAndStopEndsClipAndOneShotsAlike) {
  AudioSource& source = Source(true);
  source.Play();
  source.PlayOneShot(*twoSeconds_);
  // Twenty seconds is ten clip lengths, far beyond where a sound without loop would have ended.
  Seconds(20);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio_.voiceCount(), 0u);
}

TEST_F(SilentAudioTest, PlayAgainStartsTheClipFromItsBeginning) {
  AudioSource& source = Source();
  source.Play();
  Seconds(1.5f);
  source.Play();
  Seconds(1.75f);  // 3.25 s after the first start, 1.75 s after the second
  EXPECT_TRUE(source.isPlaying());
  // Now 2 s after the second start, so the restarted clip ends here.
  Seconds(0.25f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentAudioTest, TimeScaleZeroHoldsASoundThatWouldEnd) {
  AudioSource& source = Source();
  source.PlayOneShot(*twoSeconds_);
  Seconds(1);
  platform::Time::SetTimeScale(0);
  // The frames go on with their usual step, but at scale zero none of it counts: the sound still
  // has its second half left afterwards.
  Seconds(30);
  EXPECT_TRUE(source.isPlaying());
  platform::Time::SetTimeScale(1);
  Seconds(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentAudioTest, PlayWithoutAClipOrOnAnInactiveSourceMakesNoSound) {
  AudioSource& noClip = Source();
  noClip.clip = nullptr;
  noClip.Play();
  AudioSource& inactive = Source();
  // Deactivated before the calls, so this covers starting a sound on an inactive source, not
  // silencing one that already plays.
  inactive.gameObject().SetActive(false);
  inactive.Play();
  inactive.PlayOneShot(*twoSeconds_);
  EXPECT_FALSE(noClip.isPlaying());
  EXPECT_FALSE(inactive.isPlaying());
  EXPECT_EQ(audio_.voiceCount(), 0u);
}

TEST_F(SilentAudioTest, PlayOnAwakeStartsOnlyASourceWhoseClipIsSetBeforeItWakes) {
  GameObject* authored = nullptr;
  {
    // While this object lives, Awake is held back, so the clip and loop set below are in place
    // when Commit wakes the source. playOnAwake is left at its default.
    platform::Scene::Building building(scene());  // like a scene file: fields before Awake
    authored = &scene().CreateGameObject("Music");
    auto& source = authored->AddComponent<AudioSource>();
    source.clip = twoSeconds_;
    source.loop = true;
    building.Commit();
  }
  EXPECT_TRUE(authored->GetComponent<AudioSource>()->isPlaying());

  // Added at run time, the source wakes with no clip; setting one later plays nothing.
  auto& added = scene().CreateGameObject("AudioPlayer").AddComponent<AudioSource>();
  added.clip = twoSeconds_;
  EXPECT_FALSE(added.isPlaying());
}

// One way for a source to go away. The functions capture nothing, so plain function pointers can
// hold them; the name ends up in the test's name, so it must be unique and made of letters, digits
// or underscores.
struct SilencingCase {
  const char* name;
  void (*silence)(AudioSource&);
};

class SourceSilencing : public AudioFixture<HookRecorder>, public ::testing::WithParamInterface<SilencingCase> {};

TEST_P(SourceSilencing, ALoopingVoiceIsHaltedWhenItsSourceGoesAway) {
  AudioSource& source = Source(true);
  source.Play();
  GetParam().silence(source);
  // One frame gives a destruction or deactivation time to reach the voices.
  Step();
  EXPECT_EQ(audio_.voiceCount(), 0u);
  // A loop never runs out, so the end of this voice has to come from the silencing, and it must be
  // a halt, not a release.
  EXPECT_EQ(audio_.calls, (std::vector<std::string>{"start 0 loop", "halt 0"}));
}

// The last argument builds the test names from the case names in place of bare index numbers.
INSTANTIATE_TEST_SUITE_P(
    Audio, SourceSilencing,
    ::testing::Values(SilencingCase{"ObjectDestroyed", [](AudioSource& s) { platform::Destroy(s.gameObject()); }},
                      SilencingCase{"SourceDestroyed", [](AudioSource& s) { platform::Destroy(s); }},
                      SilencingCase{"ObjectDeactivated", [](AudioSource& s) { s.gameObject().SetActive(false); }},
                      SilencingCase{"SourceDisabled", [](AudioSource& s) { s.SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

using VoiceHooksTest = AudioFixture<HookRecorder>;

TEST_F(VoiceHooksTest, AVoiceThatRunsOutIsReleasedNotCutAndVolumesFollowTheSource) {
  AudioSource& source = Source();
  source.volume = 0.8f;
  source.Play();
  source.PlayOneShot(*twoSeconds_, 0.5f);
  // A clip voice sounds at the source's volume; a one-shot multiplies it by its own scale, here
  // 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(audio_.volumes[0], 0.8f);
  EXPECT_FLOAT_EQ(audio_.volumes[1], 0.4f);
  // The new volume reaches voices already playing at the next frame, and the one-shot keeps its
  // scale: 0.5 * 0.5 = 0.25.
  source.volume = 0.5f;
  Step();
  EXPECT_FLOAT_EQ(audio_.volumes[0], 0.5f);
  EXPECT_FLOAT_EQ(audio_.volumes[1], 0.25f);
  Seconds(2);
  EXPECT_EQ(audio_.calls, (std::vector<std::string>{"start 0", "start 1", "release 0", "release 1"}));
}

TEST_F(VoiceHooksTest, PlayReplacesOnlyTheClipVoiceOfItsOwnSource) {
  AudioSource& first = Source(true);
  AudioSource& second = Source(true);
  first.Play();
  second.Play();
  first.PlayOneShot(*twoSeconds_);
  // The second Play halts channel 0 and then starts channel 3. The one-shot on channel 2 and the
  // other source's loop on channel 1 are left alone.
  first.Play();
  EXPECT_EQ(audio_.calls, (std::vector<std::string>{"start 0 loop", "start 1 loop", "start 2", "halt 0", "start 3 loop"}));
  EXPECT_TRUE(second.isPlaying());
}

// The committed clips: present, readable, and of the lengths the game is built around.
TEST(SoundClips, EveryGameClipLoadsWithAPlausibleLength) {
  platform::AssetLibrary library(TOWNSPOT_DEFAULT_ASSETS);
  struct Expected {
    const char* id;
    float minSeconds, maxSeconds;
  };
  // Effects get a wide range, so they can be replaced by similar sounds; the music has to be 40 s
  // to within a hundredth.
  for (const Expected& clip : {Expected{"sounds/click", 0.02f, 0.2f}, Expected{"sounds/item_clicked", 0.05f, 0.4f},
                               Expected{"sounds/task_complete", 0.3f, 1.5f},
                               Expected{"sounds/level_complete", 1.0f, 3.5f},
                               Expected{"sounds/level_failed", 1.0f, 3.5f},
                               Expected{"sounds/music_loop", 39.99f, 40.01f}}) {
    SCOPED_TRACE(clip.id);
    const AudioClip* loaded = library.Load<AudioClip>(clip.id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_GE(loaded->length, clip.minSeconds);
    EXPECT_LE(loaded->length, clip.maxSeconds);
    EXPECT_EQ(loaded->channels, 1);
  }
}

// An .ogg that is not a whole Vorbis stream is a content error naming the file, never a crash.
TEST(SoundClips, ABrokenOggFileIsAContentErrorNamingIt) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("townspot_broken_ogg_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "sounds");
  std::ifstream shipped(std::filesystem::path(TOWNSPOT_DEFAULT_ASSETS) / "sounds/music_loop.ogg", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  // The replacement word also has six letters, so everything after it keeps its place and the
  // codec name is what differs in the shortened stream.
  std::string noVorbis = whole.substr(0, 200);
  noVorbis.replace(noVorbis.find("vorbis"), 6, "theora");
  for (const Case& broken : {Case{"empty", "", "not an Ogg file"}, Case{"wave", "RIFF....WAVEfmt ", "not an Ogg file"},
                             Case{"other_codec", noVorbis, "without a Vorbis stream"},
                             Case{"headers_only", whole.substr(0, 58), "without a usable format or length"}}) {
    SCOPED_TRACE(broken.name);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the library opens the file.
    std::ofstream(folder / "sounds" / (std::string(broken.name) + ".ogg"), std::ios::binary) << broken.bytes;
    platform::AssetLibrary library(folder);
    // Caught by hand because the message is checked too: it must name the file and the problem.
    // Another type of exception would pass this handler and fail the test.
    try {
      library.Load<AudioClip>(std::string("sounds/") + broken.name);
      ADD_FAILURE() << "loaded";
    } catch (const platform::ContentError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(std::string(broken.name) + ".ogg: "), std::string::npos) << message;
      EXPECT_NE(message.find(broken.problem), std::string::npos) << message;
    }
  }
  std::filesystem::remove_all(folder);
}

// A missing sound: the game loads it as a silent clip with one warning; without that
// choice (the author's check) it stays a content error naming the file.
TEST(SoundClips, AMissingSoundIsSilentForTheGameAndAnErrorOtherwise) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("townspot_missing_sound_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "sounds");
  {
    // This library has not been told to accept missing sounds, so the load throws. It has its own
    // scope and shares nothing with the one below.
    platform::AssetLibrary strict(folder);
    EXPECT_THROW(strict.Load<AudioClip>("sounds/gone"), platform::ContentError);
  }
  platform::LogCapture log;
  platform::AssetLibrary game(folder);
  // Has to be chosen before the load; it holds for this library alone.
  game.PlayMissingSoundsSilent();
  const AudioClip* silent = game.Load<AudioClip>("sounds/gone");
  ASSERT_NE(silent, nullptr);
  EXPECT_TRUE(silent->path.empty());
  EXPECT_EQ(silent->length, 0);
  EXPECT_EQ(game.Load<AudioClip>("sounds/gone"), silent);  // loaded once, so warned once
  const auto warnings = log.Texts(platform::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("sounds/gone.wav"), std::string::npos) << warnings[0];
  EXPECT_THROW(game.Load<platform::Sprite>("sprites/gone"), platform::ContentError);  // only sounds are optional
  std::filesystem::remove_all(folder);
}

}  // namespace
