/*
 * Keeps one list of voices and decides from the game clock when each ends, while the backend's
 * hooks make the sound. Play and PlayOneShot add voices through Start; Stop, Tick and HaltAll tell
 * the backend and then drop them. A voice holds a handle, not a pointer, so Tick can notice that
 * its source was destroyed.
 */
#include "platform/audio/VoiceAudioService.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

void VoiceAudioService::Play(AudioSource& source) {
  // Replaces the source's clip voice and leaves its one-shots alone. The old clip is halted even
  // when no new one is set.
  std::erase_if(voices_, [&](const Voice& voice) {
    if (voice.source != source.handle() || voice.oneShot) return false;
    HaltSound(voice.channel);
    return true;
  });
  if (const AudioClip* clip = source.clip.get()) Start(source, *clip, 1, source.loop, false);
}

void VoiceAudioService::PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) {
  Start(source, clip, volumeScale, false, true);
}

void VoiceAudioService::Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot) {
  Voice voice;
  voice.source = source.handle();
  voice.volumeScale = volumeScale;
  voice.loop = loop;
  voice.oneShot = oneShot;
  // A 2-second clip started at 10.0 counts as playing while the clock is below 12.0.
  voice.endTime = Time::timePrecise() + clip.length;
  voice.channel = StartSound(clip, Clamp01(source.volume * volumeScale), loop);
  voices_.push_back(voice);
}

void VoiceAudioService::Stop(AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& voice) {
    if (voice.source != source.handle()) return false;
    HaltSound(voice.channel);
    return true;
  });
}

bool VoiceAudioService::StillPlaying(const Voice& voice) { return voice.loop || Time::timePrecise() < voice.endTime; }

bool VoiceAudioService::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& voice) { return voice.source == source.handle() && StillPlaying(voice); });
}

void VoiceAudioService::Tick() {
  std::erase_if(voices_, [&](const Voice& voice) {
    auto* source = static_cast<AudioSource*>(Object::Resolve(voice.source));
    // Tested before the end time, so a voice whose source is gone is cut off and not left to ring
    // out.
    if (!source || !source->isActiveAndEnabled()) {
      HaltSound(voice.channel);
      return true;
    }
    if (!StillPlaying(voice)) {
      ReleaseSound(voice.channel);
      return true;
    }
    SetSoundVolume(voice.channel, Clamp01(source->volume * voice.volumeScale));
    return false;
  });
}

void VoiceAudioService::HaltAll() {
  for (const Voice& voice : voices_) HaltSound(voice.channel);
  voices_.clear();
}

}  // namespace platform
