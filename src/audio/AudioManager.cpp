/*
 * Turns a sound request into a playing source. Both Play forms test the switches, fill in a
 * request and pass it to StartPlayer, which adds the catalogue's clip and creates the player;
 * haptic pulses take a separate path past their own switch. An empty result is normal, so callers
 * have to test the source before using it.
 */
#include "audio/AudioManager.h"

#include "audio/AudioPlayer.h"
#include "audio/SettingController.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"

namespace {
constexpr std::int32_t kSwitchedOff = 1;
}

void AudioManager::Awake() {
  // The manager already registered keeps its place; returning here leaves Instance untouched.
  if (Instance) {
    platform::Destroy(gameObject());
    return;
  }
  Instance = this;
}

platform::Ref<platform::AudioSource> AudioManager::Play(AudioData::EAudio id, float volume, AudioType audioType) {
  if (IsSwitchedOff(audioType)) return nullptr;
  AudioPlayerData request;
  request.oneShot = true;
  request.loop = false;
  request.volume = volume;
  return StartPlayer(id, request);
}

platform::Ref<platform::AudioSource> AudioManager::Play(AudioData::EAudio id, float volume, bool IsLoop,
                                                        AudioType audioType) {
  // Music gets its source even when switched off, because the caller needs one to stop now and
  // restart later.
  if (audioType == AudioType::Sound && IsSwitchedOff(audioType)) return nullptr;
  AudioPlayerData request;
  request.oneShot = false;
  request.loop = IsLoop;
  request.volume = volume;
  return StartPlayer(id, request);
}

void AudioManager::PlaySFX(AudioData::EAudio id, int type) {
  Play(id, 1.0f, AudioType::Sound);
  // The pulse does not depend on the sound switch, so it can be felt while sound is off.
  PlayHaptic(type);
}

void AudioManager::PlaySFX(AudioData::EAudio audio) { Play(audio, 1.0f, AudioType::Sound); }

void AudioManager::PlayHaptic(int type) {
  if (setting && setting->HapticStatus() == kSwitchedOff) return;
  platform::Haptics::Pulse(type, false);
}

void AudioManager::OnButton_Play() {
  Play(AudioData::EAudio::SFX_ButtonClick, 1.0f, AudioType::Sound);
  PlayHaptic(platform::HapticsService::Selection);
}

// Without a settings component every switch counts as on.
bool AudioManager::IsSwitchedOff(AudioType audioType) const {
  if (!setting) return false;
  switch (audioType) {
    case AudioType::Sound: return setting->SfxStatus() == kSwitchedOff;
    case AudioType::Music: return setting->MusicStatus() == kSwitchedOff;
    case AudioType::None: break;
  }
  // None belongs to no switch and is never muted.
  return false;
}

platform::Ref<platform::AudioSource> AudioManager::StartPlayer(AudioData::EAudio id, const AudioPlayerData& request) {
  const AudioData* entry = m_AudioDataSO ? m_AudioDataSO->Find(id) : nullptr;
  if (!entry) return nullptr;
  AudioPlayerData withClip = request;
  withClip.audioClip = entry->AudioClip;
  // Without a clip the player discards itself and leaves m_AudioSource empty, so the caller gets
  // an empty Ref.
  return AudioPlayer::Play(withClip).m_AudioSource;
}
