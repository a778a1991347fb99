#pragma once
// The desktop audio backend: SDL2_mixer on the default output device. Each short
// clip file is decoded once (Mix_LoadWAV) and kept for the run; every voice gets
// a mixer channel of its own, so a source's clip and its one-shots never cut each
// other off. A streamed clip (the music) is decoded from its file as it plays, on
// the mixer's one music stream: a second streamed clip takes over from the first.
// Only one SdlAudio may exist at a time (the mixer is process-wide).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/VoiceAudioService.h"

struct Mix_Chunk;
struct _Mix_Music;
union SDL_Event;

namespace platform {

class SdlAudio final : public VoiceAudioService {
 public:
  // The device backend, or, when no audio device can be opened, a SilentAudio
  // after one warning on the log. Never throws for a missing device.
  static std::unique_ptr<VoiceAudioService> Open();
  ~SdlAudio() override;

  int deviceFrequency() const { return frequency_; }

  // Stops every sound where it is, and goes on from there (the game is paused).
  void Pause();
  void Resume();
  // When the open output device goes away, reopens the mixer on the next one and
  // restarts the loops (the music) where they were; one line on the log.
  void HandleEvent(const SDL_Event& event);
  // SDL's id of the open output device; 0 while the game is silent.
  unsigned deviceId() const { return deviceId_; }
  // Seconds into the streamed clip that plays; -1 when none does.
  double musicSeconds() const;

 protected:
  int StartSound(const AudioClip& clip, float volume, bool loop) override;
  void HaltSound(int channel) override;
  void ReleaseSound(int channel) override;
  void SetSoundVolume(int channel, float volume) override;

 private:
  // What a channel plays, so that a new device can take it up where it was.
  struct ChannelSound {
    std::string path;
    bool loop = false;
    double startedSeconds = 0;  // on the audio clock, less the paused time
  };
  struct RotatedChunk {
    Mix_Chunk* chunk;
    std::vector<unsigned char> samples;
  };

  // The music stream's voices are numbered past every mixer channel, each start
  // its own number, so stopping a voice that was taken over leaves the new one alone.
  static constexpr int kFirstMusicVoice = 1 << 20;
  bool IsMusicVoice(int channel) const { return channel >= kFirstMusicVoice; }

  explicit SdlAudio(int frequency);
  int StartMusic(const AudioClip& clip, float volume, bool loop);
  bool LoadMusic(const std::string& path);
  void FreeMusic();
  void RestartMusic(double seconds);
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  Mix_Chunk* ChunkFor(const std::string& path);
  int FreeChannel();
  void Reopen();
  void FreeChunks();
  void RestartLoop(int channel, const ChannelSound& sound);
  Mix_Chunk* StartingAt(Mix_Chunk& chunk, double seconds);
  double ClockSeconds() const;

  int frequency_;
  unsigned deviceId_ = 0;
  bool silent_ = false;                       // no device could be reopened
  double pausedAt_ = -1;                      // audio clock at Pause(); -1 while playing
  std::map<std::string, Mix_Chunk*> chunks_;  // by file path; nullptr: failed, warned once
  std::vector<RotatedChunk> rotated_;         // loops restarted mid-way
  std::vector<bool> reserved_;                // channel held by a voice that is still counted
  std::vector<ChannelSound> sounds_;          // by channel
  _Mix_Music* music_ = nullptr;               // the streamed clip, open on its file
  std::string musicPath_;                     // its file; stays set when it failed to open
  bool musicLoops_ = false;
  int musicVoice_ = kNoChannel;               // the voice the stream plays for, while counted
  int lastMusicVoice_ = kFirstMusicVoice - 1;
  int musicVolume_ = 0;
};

}  // namespace platform
