/*
 * Sends the ready-made pulses through one shared gate. A named method passes its pulse kind to
 * PulseIfEnabled, or in the medium case calls the gate itself, and MaySend then reads both stored
 * switches. Nothing is cached here, so a changed switch counts from the next pulse on.
 */
#include "audio/HapticTouchManager.h"

#include "audio/SettingController.h"
#include "platform/haptics/Haptics.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

// Exactly 1 enables; another stored number, such as 0 or 2, disables.
bool HapticTouchManager::isHpaticEnable() { return platform::PlayerPrefs::GetInt(IsHapticOnKey, 1) == 1; }

// Both switches must agree: with IsHapticOn at 1 and the settings status at 1 (off), the result is
// false.
bool HapticTouchManager::MaySend() { return isHpaticEnable() && !SettingController::IsStoredOff(SettingController::haptic); }

void HapticTouchManager::SetisHpaticEnable(bool enabled) { platform::PlayerPrefs::SetInt(IsHapticOnKey, enabled ? 1 : 0); }

void HapticTouchManager::LightHapticTouch() { PulseIfEnabled(platform::HapticsService::LightImpact); }
void HapticTouchManager::HeavyHapticTouch() { PulseIfEnabled(platform::HapticsService::HeavyImpact); }
void HapticTouchManager::SuccessHapticTouch() { PulseIfEnabled(platform::HapticsService::Success); }
void HapticTouchManager::WarningHapticTouch() { PulseIfEnabled(platform::HapticsService::Warning); }
void HapticTouchManager::FailureHapticTouch() { PulseIfEnabled(platform::HapticsService::Failure); }
void HapticTouchManager::SelectionHapticTouch() { PulseIfEnabled(platform::HapticsService::Selection); }

void HapticTouchManager::MediumHapticTouch() {
  if (!MaySend()) return;
  platform::Log::Error("Medium Haptic");
  platform::Haptics::Pulse(platform::HapticsService::MediumImpact, false);
}

void HapticTouchManager::PulseIfEnabled(int kind) {
  if (MaySend()) platform::Haptics::Pulse(kind, false);
}
