#pragma once
// The audio backend without speakers: voices are kept on game time exactly as
// with a device (see VoiceAudioService) but make no sound. Used by --headless,
// by tests, and when no audio device can be opened.
#include "platform/audio/VoiceAudioService.h"

namespace platform {

class SilentAudio final : public VoiceAudioService {
 protected:
  int StartSound(const AudioClip&, float, bool) override { return kNoChannel; }
  void HaltSound(int) override {}
  void ReleaseSound(int) override {}
  void SetSoundVolume(int, float) override {}
};

}  // namespace platform
