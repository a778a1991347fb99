#include "audio/GameFeedback.h"

#include "audio/AudioManager.h"
#include "audio/SettingController.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"

void GameFeedback::Find() { PlaySound(AudioData::EAudio::SFX_ItemClicked); }
void GameFeedback::ModelComplete() { PlaySound(AudioData::EAudio::SFX_TaskComplete); }
void GameFeedback::LevelComplete() { PlaySound(AudioData::EAudio::SFX_LevelComplete); }
void GameFeedback::WrongTap() { PlaySound(AudioData::EAudio::SFX_WrongTap); }
void GameFeedback::Miss() { PlaySound(AudioData::EAudio::SFX_Miss); }

void GameFeedback::ButtonPressed() { PlaySound(AudioData::EAudio::SFX_ButtonClick); }
void GameFeedback::HintStep() {
  PlaySound(AudioData::EAudio::SFX_ButtonClick);
  Pulse(platform::HapticsService::Selection);
}

void GameFeedback::NoHint() {
  PlaySound(AudioData::EAudio::SFX_Miss);
  Pulse(platform::HapticsService::Warning);
}

void GameFeedback::Nudge() { Pulse(platform::HapticsService::Selection); }

void GameFeedback::NextPressed() {
  AudioManager* manager = AudioManager::Instance.get();
  if (!manager) return;
  const platform::Ref<platform::AudioSource> source =
      manager->Play(AudioData::EAudio::SFX_Next, 1.0f, AudioManager::AudioType::Sound);
  // The player object removes itself after its clip; until then it must outlive the old level.
  if (source && platform::Engine::Current()) platform::Engine::Current()->DontDestroyOnLoad(source->gameObject());
}

// The stored switch is asked first: the level's first pulse may come before the
// settings have loaded their statuses in their own start step.
void GameFeedback::Pulse(int hapticKind) {
  if (SettingController::IsStoredOff(SettingController::haptic)) return;
  if (AudioManager* manager = AudioManager::Instance.get()) return manager->PlayHaptic(hapticKind);
  platform::Haptics::Pulse(hapticKind, false);
}

void GameFeedback::PlaySound(AudioData::EAudio id) {
  if (AudioManager* manager = AudioManager::Instance.get()) manager->Play(id, 1.0f, AudioManager::AudioType::Sound);
}
