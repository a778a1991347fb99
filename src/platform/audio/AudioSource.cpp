/*
 * Passes playback requests on to the AudioService installed at that moment and keeps no voice
 * state of its own. The service is looked up again on each call, so nothing here holds a pointer
 * to one that has been replaced.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioService.h"

namespace platform {

void AudioSource::Play() {
  AudioService* service = ServiceLocator<AudioService>::TryGet();
  if (service && clip && isActiveAndEnabled()) service->Play(*this);
}

void AudioSource::PlayOneShot(AudioClip& oneShotClip, float volumeScale) {
  AudioService* service = ServiceLocator<AudioService>::TryGet();
  if (service && isActiveAndEnabled()) service->PlayOneShot(*this, oneShotClip, volumeScale);
}

// Unlike Play, this makes no active check: OnDisable relies on it, and a check could swallow that
// stop.
void AudioSource::Stop() {
  if (AudioService* service = ServiceLocator<AudioService>::TryGet()) service->Stop(*this);
}

bool AudioSource::isPlaying() const {
  const AudioService* service = ServiceLocator<AudioService>::TryGet();
  return service && service->IsPlaying(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// Also runs before OnDestroy and at scene teardown, so no voice outlives its source.
void AudioSource::OnDisable() { Stop(); }

}  // namespace platform
