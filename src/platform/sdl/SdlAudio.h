#pragma once
// The desktop audio backend: SDL2_mixer on the default output device. Each clip
// file is decoded once (Mix_LoadWAV) and kept for the run; every voice gets a
// mixer channel of its own, so a source's clip and its one-shots never cut each
// other off. Only one may exist at a time (the mixer is process-wide).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/VoiceAudioService.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio final : public VoiceAudioService {
 public:
  // The device backend, or, when no audio device can be opened, a SilentAudio
  // after one warning on the log. Never throws for a missing device.
  static std::unique_ptr<VoiceAudioService> Open();
  ~SdlAudio() override;

  int deviceFrequency() const { return frequency_; }

 protected:
  int StartSound(const AudioClip& clip, float volume, bool loop) override;
  void HaltSound(int channel) override;
  void ReleaseSound(int channel) override;
  void SetSoundVolume(int channel, float volume) override;

 private:
  explicit SdlAudio(int frequency);
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int FreeChannel();

  int frequency_;
  std::map<std::string, Mix_Chunk*> chunks_;  // by file path; nullptr: failed, warned once
  std::vector<bool> reserved_;                // channel held by a voice that is still counted
};

}  // namespace platform
