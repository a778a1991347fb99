#include "audio/AudioTypes.h"

#include "audio/AudioManager.h"
#include "audio/AudioPlayer.h"
#include "audio/BackGroundMusic.h"
#include "audio/SettingController.h"
#include "audio/SoundData.h"
#include "audio/_AudioManager.h"
#include "platform/content/FieldCodec.h"

void RegisterAudioTypes() {
  platform::RegisterType<AudioManager>("AudioManager");
  platform::RegisterType<AudioPlayer>("AudioPlayer");
  platform::RegisterType<BackGroundMusic>("BackGroundMusic");
  platform::RegisterType<SettingController>("SettingController");
  platform::RegisterType<SoundData>("SoundData");
  platform::RegisterType<_AudioManager>("_AudioManager");
}
