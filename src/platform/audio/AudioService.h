#pragma once
// The speakers, as the engine layer sees them. An AudioSource asks the installed
// service to play; the service owns the voices (a voice is one sound playing on
// behalf of a source) and drops them when their source is stopped, disabled or
// destroyed. Main thread only; any phase of the frame. Optional (see
// ServiceLocator.h): with none installed a source plays nothing and is never playing.
//
// Timing contract shared by every backend: a non-looping voice counts as playing
// until its clip's length (seconds of game time) has passed, so the game behaves
// the same with speakers and without them. A looping voice plays until stopped.
#include "platform/core/ServiceLocator.h"

namespace platform {

class AudioClip;
class AudioSource;

class AudioService {
 public:
  virtual ~AudioService() = default;

  // Starts the source's clip from its beginning, replacing the clip the source
  // was playing (its one-shots go on). Loops when source.loop is set.
  virtual void Play(AudioSource& source) = 0;
  // Plays `clip` once on a voice of its own, at source.volume * volumeScale.
  virtual void PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) = 0;
  // Silences every voice of the source (its clip and its one-shots).
  virtual void Stop(AudioSource& source) = 0;
  // True while the source's clip or any of its one-shots plays.
  virtual bool IsPlaying(const AudioSource& source) const = 0;
};

}  // namespace platform
