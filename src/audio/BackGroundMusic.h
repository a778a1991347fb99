#pragma once
// The looping background track: started when the scene starts, then stopped or
// restarted from its beginning as the stored music switch ("Music") says.
#include "audio/AudioData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ref.h"

class BackGroundMusic : public platform::Component {
 public:
  platform::Ref<platform::AudioSource> backgroundMusic;  // empty when the manager had no track to give
  AudioData::EAudio eAudio = AudioData::EAudio::BackgroundMusic_default;

  void Start() override;
  // Applies the stored music switch: on restarts the track at _volume, off stops it.
  void Start_StopBgMusic();
  // Stops the track while the stored switch is on.
  void StopBgMusic();
  void StartBgMusic();
  // Replaces the track; it then plays at _volume (not a_volume) or stays stopped, as the switch says.
  void ChangeBGMusic(AudioData::EAudio Audio, float a_volume);
  void OnDestroy() override;

  static void DescribeFields(platform::FieldList<BackGroundMusic>& fields);

 private:
  platform::Ref<platform::AudioSource> StartLoopingTrack(AudioData::EAudio track, float volume) const;

  float _volume = 0.5f;
};
