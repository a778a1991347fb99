#pragma once
// The part of an AudioService that every backend shares: which voices play for
// which source, and until when. A voice that does not loop ends when its clip's
// length of game time has passed since it started (see AudioService); a backend
// makes the sound through the four hooks below and keeps its own channel ids.
//
// Wiring: install it as the AudioService and add it to the Engine as a
// FrameSystem in FramePhase::Animation; each Tick drops the voices of sources
// that died or were disabled, ends the voices whose time is up and makes the
// playing voices follow their source's volume.
#include <cstddef>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Object.h"

namespace platform {

class VoiceAudioService : public AudioService, public FrameSystem {
 public:
  void Play(AudioSource& source) override;
  void PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) override;
  void Stop(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;

  void Tick() override;

  // Voices that are still counted as playing; for tests and diagnostics.
  std::size_t voiceCount() const { return voices_.size(); }

 protected:
  static constexpr int kNoChannel = -1;

  // Starts the sound; returns the backend's channel, or kNoChannel when silent.
  virtual int StartSound(const AudioClip& clip, float volume, bool loop) = 0;
  // Silences the channel now (a stop, a restart, a source that went away).
  virtual void HaltSound(int channel) = 0;
  // The voice's time is up; the device may let the last samples ring out.
  virtual void ReleaseSound(int channel) = 0;
  // volume 0 to 1
  virtual void SetSoundVolume(int channel, float volume) = 0;

  // Halts every voice; a backend calls it from its destructor while its hooks still work.
  void HaltAll();

 private:
  struct Voice {
    Handle source;
    float volumeScale = 1;
    bool loop = false;
    bool oneShot = false;
    double endTime = 0;  // game clock, seconds; unused when looping
    int channel = kNoChannel;
  };
  void Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot);
  static bool StillPlaying(const Voice& voice);

  std::vector<Voice> voices_;
};

}  // namespace platform
