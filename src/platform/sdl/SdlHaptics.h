#pragma once
// Haptics on a desktop rumble device (a game pad, a joystick with force feedback)
// through SDL_Haptic. Each kind is a rumble of its own strength and length; the
// fallback flag does not apply, since a rumble is already the plain vibration.
#include <memory>

#include "platform/haptics/HapticsService.h"

struct _SDL_Haptic;

namespace platform {

class SdlHaptics final : public HapticsService {
 public:
  // The first rumble device, or a RecordingHaptics when there is none.
  static std::unique_ptr<HapticsService> Open();
  ~SdlHaptics() override;

  void Pulse(int kind, bool allowFallback) override;

 private:
  explicit SdlHaptics(_SDL_Haptic* device) : device_(device) {}
  _SDL_Haptic* device_;
};

}  // namespace platform
