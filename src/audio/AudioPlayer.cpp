#include "audio/AudioPlayer.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

AudioPlayer& AudioPlayer::Play(const AudioPlayerData& audioPlayerData, std::function<void()> onComplete) {
  platform::GameObject& holder = platform::SceneManager::GetActiveScene().CreateGameObject("AudioPlayer");
  AudioPlayer& player = holder.AddComponent<AudioPlayer>();
  player.m_AudioPlayerData = audioPlayerData;
  player.m_OnComplete = std::move(onComplete);
  if (audioPlayerData.oneShot) player.PlayOneShot();
  else player.PlayAudio();
  return player;
}

void AudioPlayer::PlayOneShot() {
  platform::AudioClip* clip = m_AudioPlayerData.audioClip.get();
  if (!clip) return DiscardSilentPlayer();
  AddSource().PlayOneShot(*clip);
  OnComplete(clip->length);
}

void AudioPlayer::PlayAudio() {
  platform::AudioClip* clip = m_AudioPlayerData.audioClip.get();
  if (!clip) return DiscardSilentPlayer();
  platform::AudioSource& source = AddSource();
  source.clip = clip;
  source.loop = m_AudioPlayerData.loop;
  source.Play();
  if (!m_AudioPlayerData.loop) OnComplete(clip->length);
}

void AudioPlayer::OnComplete(float clipLength) {
  platform::Tween::DelayedCall(*this, clipLength, [this, clipLength] { Destroy(clipLength); });
}

void AudioPlayer::Destroy(float clipLength) {
  if (m_OnComplete) m_OnComplete();
  platform::Tween::DelayedCall(*this, clipLength, [this] { platform::Destroy(gameObject()); });
}

platform::AudioSource& AudioPlayer::AddSource() {
  platform::AudioSource& source = gameObject().AddComponent<platform::AudioSource>();
  source.playOnAwake = false;
  source.volume = m_AudioPlayerData.volume;
  m_AudioSource = source;
  return source;
}

// An entry without a clip plays nothing and starts no wait, so nothing would ever
// remove its object, and nothing refers to it: it goes at the end of this frame
// rather than piling up one empty object per request.
void AudioPlayer::DiscardSilentPlayer() { platform::Destroy(gameObject()); }
