/*
 * Keeps one looping source and makes it follow the stored music switch. The manager starts the
 * track whatever that switch says, so each new track is followed by Start_StopBgMusic, which stops
 * it again when the switch is off.
 */
#include "audio/BackGroundMusic.h"

#include "audio/AudioManager.h"
#include "audio/SettingController.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"

namespace {
constexpr int kMusicOn = 0;
constexpr int kMusicOff = 1;

int StoredMusicStatus() { return platform::PlayerPrefs::GetInt(SettingController::music, kMusicOn); }
}  // namespace

void BackGroundMusic::Start() {
  backgroundMusic = StartLoopingTrack(eAudio, _volume);
  Start_StopBgMusic();
}

void BackGroundMusic::Start_StopBgMusic() {
  const int status = StoredMusicStatus();
  platform::AudioSource* source = backgroundMusic.get();
  if (!source) return;
  // A stored value other than 0 or 1 leaves the source as it is.
  if (status == kMusicOn) {
    source->Play();
    source->volume = _volume;
  } else if (status == kMusicOff) {
    source->Stop();
  }
}

void BackGroundMusic::StopBgMusic() {
  // Once the switch is stored as off this does nothing, so it takes effect only if called before
  // that.
  if (StoredMusicStatus() == kMusicOn && backgroundMusic) backgroundMusic->Stop();
}

void BackGroundMusic::StartBgMusic() { Start_StopBgMusic(); }

void BackGroundMusic::ChangeBGMusic(AudioData::EAudio Audio, float a_volume) {
  // A looping player never removes itself, so its whole object is destroyed here; otherwise the
  // old track would play on beside the new one.
  if (backgroundMusic) platform::Destroy(backgroundMusic->gameObject());
  backgroundMusic = StartLoopingTrack(Audio, a_volume);
  StartBgMusic();
}

// The source only: its player object goes with the scene.
void BackGroundMusic::OnDestroy() {
  if (backgroundMusic) platform::Destroy(*backgroundMusic);
}

// A scene without a sound manager keeps its music silent.
platform::Ref<platform::AudioSource> BackGroundMusic::StartLoopingTrack(AudioData::EAudio track, float volume) const {
  AudioManager* manager = AudioManager::Instance.get();
  if (!manager) return nullptr;
  return manager->Play(track, volume, true, AudioManager::AudioType::Music);
}
