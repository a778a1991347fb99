#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/content/Asset.h"
#include "platform/core/Log.h"
#include "platform/audio/SilentAudio.h"

namespace platform {

namespace {
constexpr int kDeviceFrequency = 48000;
constexpr int kBufferSamples = 1024;  // about 21 ms at 48 kHz: low latency for taps, no underruns
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;
bool deviceOpen = false;

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<VoiceAudioService> SdlAudio::Open() {
  auto silent = [](const std::string& why) -> std::unique_ptr<VoiceAudioService> {
    Log::Warning("audio: no sound device (" + why + "); the game runs silent");
    return std::make_unique<SilentAudio>();
  };
  if (deviceOpen) return silent("the mixer is already in use");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
  if (Mix_OpenAudio(kDeviceFrequency, AUDIO_S16SYS, 2, kBufferSamples) != 0) {
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent(why);
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  return std::unique_ptr<VoiceAudioService>(new SdlAudio(frequency));
}

SdlAudio::SdlAudio(int frequency) : frequency_(frequency) {
  deviceOpen = true;
  reserved_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), false);
}

SdlAudio::~SdlAudio() {
  HaltAll();
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
  auto found = chunks_.find(clip.path);
  if (found != chunks_.end()) return found->second;
  if (clip.path.empty()) return nullptr;  // a missing sound, reported when it was loaded
  Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
  if (!chunk) Log::Warning("audio: cannot play '" + clip.path + "' (" + Mix_GetError() + "); it stays silent");
  chunks_.emplace(clip.path, chunk);
  return chunk;
}

int SdlAudio::FreeChannel() {
  for (std::size_t channel = 0; channel < reserved_.size(); ++channel)
    if (!reserved_[channel] && !Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
  const int had = static_cast<int>(reserved_.size());
  if (had >= kMostChannels) return kNoChannel;
  reserved_.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(had * 2, kMostChannels))), false);
  return static_cast<int>(reserved_.size()) > had ? had : kNoChannel;
}

int SdlAudio::StartSound(const AudioClip& clip, float volume, bool loop) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return kNoChannel;
  const int channel = FreeChannel();
  if (channel == kNoChannel) {
    Log::Debug("audio: every mixer channel is busy; '" + clip.path + "' is dropped");
    return kNoChannel;
  }
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Debug(std::string("audio: mixer refused a sound: ") + Mix_GetError());
    return kNoChannel;
  }
  reserved_[static_cast<std::size_t>(channel)] = true;
  return channel;
}

void SdlAudio::HaltSound(int channel) {
  if (channel == kNoChannel) return;
  Mix_HaltChannel(channel);
  reserved_[static_cast<std::size_t>(channel)] = false;
}

void SdlAudio::ReleaseSound(int channel) {
  if (channel != kNoChannel) reserved_[static_cast<std::size_t>(channel)] = false;
}

void SdlAudio::SetSoundVolume(int channel, float volume) {
  if (channel != kNoChannel) Mix_Volume(channel, MixerVolume(volume));
}

}  // namespace platform
