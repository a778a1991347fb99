/*
 * Plays clips through SDL_mixer. Ordinary clips are loaded whole, cached by path and given a mixer
 * channel; streamed clips share the single music stream and get voice numbers that IsMusicVoice
 * tells apart from channels. The vectors reserved_ and sounds_ are indexed by channel and must
 * grow together with the mixer's channel count. When the output device is removed, HandleEvent
 * calls Reopen, which rebuilds the mixer and restarts held loops at the point they had reached.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/content/Asset.h"
#include "platform/core/Log.h"
#include "platform/audio/SilentAudio.h"

namespace platform {

namespace {
constexpr int kDeviceFrequency = 48000;
constexpr int kBufferSamples = 1024;  // about 21 ms at 48 kHz: low latency for taps, no underruns
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;
// The mixer is one per process, so this lets a single SdlAudio exist at a time; the constructor
// sets it and the destructor clears it.
bool deviceOpen = false;

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64, and 1.7 is clamped to 128.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool OpenMixer() { return Mix_OpenAudio(kDeviceFrequency, AUDIO_S16SYS, 2, kBufferSamples) == 0; }

// The mixer keeps its device id to itself; it is the one output device open.
unsigned OpenOutputDevice() {
  // SDL reports an id that is not in use as stopped, so the first other status marks the open
  // device.
  for (SDL_AudioDeviceID id = 1; id < 64; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  return 0;
}

// One sample for each channel: 16-bit stereo gives 2 * 2 = 4 bytes.
int BytesPerFrame() {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  return channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
}
}  // namespace

// Each failure ends in a warning and a SilentAudio, so the caller gets a working service either
// way.
std::unique_ptr<VoiceAudioService> SdlAudio::Open() {
  auto silent = [](const std::string& why) -> std::unique_ptr<VoiceAudioService> {
    Log::Warning("audio: no sound device (" + why + "); the game runs silent");
    return std::make_unique<SilentAudio>();
  };
  if (deviceOpen) return silent("the mixer is already in use");
  // The sound server shows the stream under the game's name, in its game role.
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "townspot");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
  if (!OpenMixer()) {
    // Copied before the subsystem shuts down, since SDL may change its error text while doing so.
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent(why);
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may open at another rate than the one asked for, so the actual figure is passed on.
  Mix_QuerySpec(&frequency, &format, &channels);
  return std::unique_ptr<VoiceAudioService>(new SdlAudio(frequency));
}

SdlAudio::SdlAudio(int frequency) : frequency_(frequency), deviceId_(OpenOutputDevice()) {
  deviceOpen = true;
  // Sized by the number of channels the mixer really granted.
  reserved_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), false);
  sounds_.resize(reserved_.size());
}

// Playback stops before the chunks and music it reads are freed, and those go before the mixer
// closes. When silent_ is set, Reopen has already closed the mixer.
SdlAudio::~SdlAudio() {
  HaltAll();
  Mix_HaltChannel(-1);
  FreeChunks();
  FreeMusic();
  if (!silent_) Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

void SdlAudio::FreeChunks() {
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  // These chunks only point at the samples held in rotated_, so they are freed before the vector
  // is cleared.
  for (RotatedChunk& rotated : rotated_) Mix_FreeChunk(rotated.chunk);
  rotated_.clear();
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) { return ChunkFor(clip.path); }

// A file that fails to load is cached as nullptr, so it is reported once and not read again until
// FreeChunks empties the cache.
Mix_Chunk* SdlAudio::ChunkFor(const std::string& path) {
  auto found = chunks_.find(path);
  if (found != chunks_.end()) return found->second;
  if (path.empty()) return nullptr;  // a missing sound, reported when it was loaded
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) Log::Warning("audio: cannot play '" + path + "' (" + Mix_GetError() + "); it stays silent");
  chunks_.emplace(path, chunk);
  return chunk;
}

// Makes path the loaded stream, replacing the previous one. The path is remembered even when
// loading fails, so asking for it again returns false without another attempt.
bool SdlAudio::LoadMusic(const std::string& path) {
  if (path == musicPath_) return music_ != nullptr;
  FreeMusic();
  musicPath_ = path;
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) Log::Warning("audio: cannot play '" + path + "' (" + Mix_GetError() + "); it stays silent");
  return music_ != nullptr;
}

void SdlAudio::FreeMusic() {
  if (!music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music_);
  music_ = nullptr;
}

// Gives -1 when no music is loaded or playing.
double SdlAudio::musicSeconds() const {
  return music_ && Mix_PlayingMusic() ? Mix_GetMusicPosition(music_) : -1.0;
}

// Starting a clip takes the stream from whichever clip had it. Each start gets a new number, so a
// caller still holding the old voice no longer matches musicVoice_, and its calls leave the new
// music alone.
int SdlAudio::StartMusic(const AudioClip& clip, float volume, bool loop) {
  if (!LoadMusic(clip.path)) return kNoChannel;
  musicVolume_ = MixerVolume(volume);
  Mix_VolumeMusic(musicVolume_);
  if (Mix_PlayMusic(music_, loop ? -1 : 0) < 0) {
    Log::Debug(std::string("audio: mixer refused the music: ") + Mix_GetError());
    return kNoChannel;
  }
  musicLoops_ = loop;
  musicVoice_ = lastMusicVoice_ = lastMusicVoice_ == std::numeric_limits<int>::max() ? kFirstMusicVoice
                                                                                     : lastMusicVoice_ + 1;
  return musicVoice_;
}

// After a new device opens: the stream takes up from where the old one stopped.
void SdlAudio::RestartMusic(double seconds) {
  // FreeMusic leaves musicPath_ set, and LoadMusic skips a path equal to it, so it is cleared here
  // to force a fresh load.
  const std::string path = musicPath_;
  musicPath_.clear();
  if (!LoadMusic(path)) return;
  Mix_VolumeMusic(musicVolume_);
  // Loops without a check because Reopen comes here only for looping music. musicVoice_ is
  // unchanged, so the caller's voice number still works.
  if (Mix_PlayMusic(music_, -1) < 0) return;
  if (seconds > 0) Mix_SetMusicPosition(seconds);
}

double SdlAudio::ClockSeconds() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

void SdlAudio::Pause() {
  // A negative pausedAt_ means not paused; a second Pause must not overwrite the first time.
  if (pausedAt_ >= 0) return;
  pausedAt_ = ClockSeconds();
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void SdlAudio::Resume() {
  if (pausedAt_ < 0) return;
  const double paused = ClockSeconds() - pausedAt_;
  // Moves the starts forward so that time spent paused does not count. A sound started at 10 and
  // paused from 12 to 20 gets start 18, so at 21 it is 3 seconds in.
  for (ChannelSound& sound : sounds_) sound.startedSeconds += paused;
  pausedAt_ = -1;
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

void SdlAudio::HandleEvent(const SDL_Event& event) {
  // Recording devices are ignored, and so is everything once the mixer has been given up.
  if (event.type != SDL_AUDIODEVICEREMOVED || event.adevice.iscapture || silent_) return;
  if (event.adevice.which != deviceId_) return;
  Reopen();
}

// Notes what is looping, tears the mixer down and builds it again on another device. Sounds that
// play once are not restarted.
void SdlAudio::Reopen() {
  std::vector<std::pair<int, ChannelSound>> loops;
  for (std::size_t channel = 0; channel < sounds_.size(); ++channel)
    if (reserved_[channel] && sounds_[channel].loop) loops.emplace_back(static_cast<int>(channel), sounds_[channel]);
  const bool wasPaused = pausedAt_ >= 0;
  const bool musicLoops = musicVoice_ != kNoChannel && musicLoops_ && music_;
  // Must be read before FreeMusic, which discards the stream and its position.
  const double musicAt = musicLoops ? Mix_GetMusicPosition(music_) : -1.0;
  Mix_HaltChannel(-1);
  FreeChunks();
  FreeMusic();
  Mix_CloseAudio();
  if (!OpenMixer()) {
    // From here StartSound returns kNoChannel before reaching the mixer, and the destructor does
    // not close it a second time.
    silent_ = true;
    deviceId_ = 0;
    Log::Warning(std::string("audio: the sound device went away and no other opens (") + Mix_GetError() +
                 "); the game runs silent");
    return;
  }
  deviceId_ = OpenOutputDevice();
  // A newly opened mixer has its default channel count; restoring the old one keeps the numbers
  // callers hold valid.
  Mix_AllocateChannels(static_cast<int>(reserved_.size()));
  for (const auto& [channel, sound] : loops) RestartLoop(channel, sound);
  if (musicLoops) RestartMusic(musicAt);
  // Restarted channels and music begin playing at once, so the pause is applied again. pausedAt_
  // was left alone, so Resume still counts from the original pause.
  if (wasPaused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  }
  const char* name = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("audio: the sound device went away; sound goes on on the next one (") +
            (name ? name : "?") + ")");
}

void SdlAudio::RestartLoop(int channel, const ChannelSound& sound) {
  Mix_Chunk* chunk = ChunkFor(sound.path);
  if (!chunk) return;
  // While paused, the position is the one reached when the pause began.
  const double now = pausedAt_ >= 0 ? pausedAt_ : ClockSeconds();
  Mix_Chunk* fromHere = StartingAt(*chunk, now - sound.startedSeconds);
  // Falls back to the beginning of the loop when no turned copy could be made.
  Mix_PlayChannel(channel, fromHere ? fromHere : chunk, -1);
}

// The same loop turned to begin `seconds` in: looping it sounds as if the
// original had played on.
Mix_Chunk* SdlAudio::StartingAt(Mix_Chunk& chunk, double seconds) {
  const int frameBytes = BytesPerFrame();
  // Less than one whole frame would make the frame count 0, and the remainder below would divide
  // by it.
  if (frameBytes <= 0 || chunk.alen < static_cast<Uint32>(frameBytes)) return nullptr;
  const std::uint64_t frames = chunk.alen / static_cast<Uint32>(frameBytes);
  // Whole frames keep the channels in step. At 48000 Hz with 4-byte frames, 5 seconds into a
  // 2-second loop is 240000 % 96000 = 48000 frames, or byte 192000.
  const auto offset = static_cast<std::uint64_t>(std::max(0.0, seconds) * frequency_) % frames *
                      static_cast<std::uint64_t>(frameBytes);
  RotatedChunk rotated{nullptr, std::vector<unsigned char>(chunk.abuf, chunk.abuf + chunk.alen)};
  std::rotate(rotated.samples.begin(), rotated.samples.begin() + static_cast<std::ptrdiff_t>(offset),
              rotated.samples.end());
  rotated.chunk = Mix_QuickLoad_RAW(rotated.samples.data(), static_cast<Uint32>(rotated.samples.size()));
  if (!rotated.chunk) return nullptr;
  rotated.chunk->volume = chunk.volume;
  // Moving the vector keeps its buffer in place, so the chunk's pointer into the samples stays
  // valid.
  rotated_.push_back(std::move(rotated));
  return rotated_.back().chunk;
}

// A usable channel is neither held by a caller nor still playing out a released sound. With none
// left the count doubles up to kMostChannels, and the first new channel is returned: growing from
// 16 to 32 gives 16.
int SdlAudio::FreeChannel() {
  for (std::size_t channel = 0; channel < reserved_.size(); ++channel)
    if (!reserved_[channel] && !Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
  const int had = static_cast<int>(reserved_.size());
  if (had >= kMostChannels) return kNoChannel;
  reserved_.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(had * 2, kMostChannels))), false);
  sounds_.resize(reserved_.size());
  return static_cast<int>(reserved_.size()) > had ? had : kNoChannel;
}

int SdlAudio::StartSound(const AudioClip& clip, float volume, bool loop) {
  if (clip.streamed) return silent_ || clip.path.empty() ? kNoChannel : StartMusic(clip, volume, loop);
  Mix_Chunk* chunk = silent_ ? nullptr : ChunkFor(clip);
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
  // Held even after the sound ends, until HaltSound or ReleaseSound, so the caller's number cannot
  // pass to another sound meanwhile.
  reserved_[static_cast<std::size_t>(channel)] = true;
  const double now = pausedAt_ >= 0 ? pausedAt_ : ClockSeconds();
  sounds_[static_cast<std::size_t>(channel)] = {clip.path, loop, now};
  return channel;
}

// Stops the sound and gives up its number.
void SdlAudio::HaltSound(int channel) {
  if (channel == kNoChannel) return;
  if (IsMusicVoice(channel)) {
    if (channel != musicVoice_) return;  // another clip has the stream now
    Mix_HaltMusic();
    musicVoice_ = kNoChannel;
    return;
  }
  Mix_HaltChannel(channel);
  reserved_[static_cast<std::size_t>(channel)] = false;
}

// Gives up the number but lets the sound play on. FreeChannel passes over the channel until it
// falls quiet, and Reopen no longer restarts what was released.
void SdlAudio::ReleaseSound(int channel) {
  if (IsMusicVoice(channel)) {
    if (channel == musicVoice_) musicVoice_ = kNoChannel;
  } else if (channel != kNoChannel) {
    reserved_[static_cast<std::size_t>(channel)] = false;
  }
}

void SdlAudio::SetSoundVolume(int channel, float volume) {
  if (IsMusicVoice(channel)) {
    // The volume is also stored, because RestartMusic applies it again on a new device.
    if (channel == musicVoice_) Mix_VolumeMusic(musicVolume_ = MixerVolume(volume));
  } else if (channel != kNoChannel) {
    Mix_Volume(channel, MixerVolume(volume));
  }
}

}  // namespace platform
