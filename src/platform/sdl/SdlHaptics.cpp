#include "platform/sdl/SdlHaptics.h"

#include <SDL.h>

#include <array>

#include "platform/core/Log.h"
#include "platform/haptics/RecordingHaptics.h"

namespace platform {

namespace {
struct Rumble {
  float strength;  // 0 to 1
  Uint32 milliseconds;
};
// Indexed by kind; impacts scale from a tick to a thud, notifications are longer.
constexpr std::array<Rumble, 7> kRumbles{{
    {0.20f, 15},   // selection
    {0.50f, 60},   // success
    {0.60f, 90},   // warning
    {0.80f, 140},  // failure
    {0.30f, 20},   // light impact
    {0.55f, 35},   // medium impact
    {0.90f, 60},   // heavy impact
}};
}  // namespace

std::unique_ptr<HapticsService> SdlHaptics::Open() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    for (int index = 0; index < SDL_NumHaptics(); ++index) {
      SDL_Haptic* device = SDL_HapticOpen(index);
      if (device && SDL_HapticRumbleInit(device) == 0) {
        Log::Info(std::string("haptics: rumble on ") + SDL_HapticName(index));
        return std::unique_ptr<HapticsService>(new SdlHaptics(device));
      }
      if (device) SDL_HapticClose(device);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  Log::Debug("haptics: no rumble device; pulses are only recorded");
  return std::make_unique<RecordingHaptics>();
}

SdlHaptics::~SdlHaptics() {
  SDL_HapticClose(device_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Pulse(int kind, bool /*allowFallback*/) {
  if (kind < 0 || kind >= static_cast<int>(kRumbles.size())) return;  // "none" and unknown kinds
  const Rumble& rumble = kRumbles[static_cast<std::size_t>(kind)];
  if (SDL_HapticRumblePlay(device_, rumble.strength, rumble.milliseconds) != 0)
    Log::Debug(std::string("haptics: rumble failed: ") + SDL_GetError());
}

}  // namespace platform
