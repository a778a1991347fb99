#pragma once
// The audio backend without speakers: voices are kept on game time exactly as
// with a device (see VoiceAudioService) but make no sound. Used by --headless,
// by tests, and when no audio device can be opened. It counts the clips it was
// asked to start, so that a run without speakers can tell what would have sounded.
#include <map>
#include <string>

#include "platform/audio/VoiceAudioService.h"
#include "platform/content/Asset.h"

namespace platform {

class SilentAudio final : public VoiceAudioService {
 public:
  // Starts of the clip with this asset id ("sounds/click") since the service was made.
  int timesStarted(const std::string& clipId) const {
    const auto found = started_.find(clipId);
    return found == started_.end() ? 0 : found->second;
  }

 protected:
  int StartSound(const AudioClip& clip, float, bool) override {
    ++started_[clip.id()];
    return kNoChannel;
  }
  void HaltSound(int) override {}
  void ReleaseSound(int) override {}
  void SetSoundVolume(int, float) override {}

 private:
  std::map<std::string, int> started_;  // one entry per clip of the content: it stays small
};

}  // namespace platform
