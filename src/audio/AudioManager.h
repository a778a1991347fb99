#pragma once
// The scene's sound manager: applies the sound-effects and music switches of the
// settings, looks the sound up in the catalogue and hands its clip to a fresh
// AudioPlayer; sends haptic pulses while the haptics switch is on. The first
// manager of a scene registers itself as Instance; a second one removes its own object.
#include <cstdint>

#include "audio/AudioData.h"
#include "audio/AudioPlayerData.h"
#include "audio/BackGroundMusic.h"
#include "audio/SettingController.h"
#include "audio/SoundData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ref.h"

class AudioManager : public platform::Component {
 public:
  enum class AudioType : std::int32_t { None = 0, Sound = 1, Music = 2 };

  platform::Ref<BackGroundMusic> BgMusic;
  platform::Ref<SettingController> setting;
  // The registered manager; empty (tests false) once its object has been destroyed.
  static inline platform::Ref<AudioManager> Instance;

  void Awake() override;

  // A one-shot request; the source that plays it, or empty when muted, unknown or clip-less.
  platform::Ref<platform::AudioSource> Play(AudioData::EAudio id, float volume, AudioType audioType);
  // The clip as the source's clip, looping when IsLoop. Only the sound-effects
  // switch mutes it: a music caller applies the music switch to the source itself.
  platform::Ref<platform::AudioSource> Play(AudioData::EAudio id, float volume, bool IsLoop, AudioType audioType);
  void PlaySFX(AudioData::EAudio id, int type);
  void PlaySFX(AudioData::EAudio audio);
  // One pulse of haptic kind `type` unless the haptics switch is exactly 1 (off).
  void PlayHaptic(int type);
  // For buttons wired in scene data: a click and a selection pulse.
  void OnButton_Play();

  static void DescribeFields(platform::FieldList<AudioManager>& fields);

 private:
  bool IsSwitchedOff(AudioType audioType) const;
  platform::Ref<platform::AudioSource> StartPlayer(AudioData::EAudio id, const AudioPlayerData& request);

  platform::Ref<SoundData> m_AudioDataSO;
  std::int32_t m_AudioCount = 0;
};
