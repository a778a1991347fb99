#pragma once
// The object that plays one request: created per request on a fresh "AudioPlayer"
// object, it plays the clip once or in a loop. A sound that ends runs its callback
// one clip length (game time) after it started and removes its object one clip
// length later; a looping player lives until something destroys it.
#include <functional>

#include "audio/AudioPlayerData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AudioPlayer : public platform::Component {
 public:
  std::function<void()> m_OnComplete;
  AudioPlayerData m_AudioPlayerData;
  platform::Ref<platform::AudioSource> m_AudioSource;  // added when playing starts

  // Creates the player object in the running scene and starts playing. The
  // player stays valid until the end of the frame at least.
  static AudioPlayer& Play(const AudioPlayerData& audioPlayerData, std::function<void()> onComplete = {});

  // Empty before playing has started, and for a request without a clip.
  platform::Ref<platform::AudioSource> GetAudioSource() const { return m_AudioSource; }

  void PlayOneShot();
  void PlayAudio();
  // The completion wait: Destroy(clipLength) after clipLength seconds of game time.
  void OnComplete(float clipLength);
  // Runs the callback, then removes the player object clipLength seconds later.
  void Destroy(float clipLength);

 private:
  platform::AudioSource& AddSource();
  void DiscardSilentPlayer();
};
