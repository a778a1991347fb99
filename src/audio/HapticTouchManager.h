#pragma once
// A haptics gate of its own: seven ready-made pulses, sent only while the stored
// flag "IsHapticOn" is 1 (1 when never stored) and, like every pulse of the game,
// while the Vibration switch of the settings is not off.
// Note the polarity: 1 is enabled here, while a settings status of 1 is off.
class HapticTouchManager {
 public:
  static constexpr const char* IsHapticOnKey = "IsHapticOn";

  static bool isHpaticEnable();
  static void SetisHpaticEnable(bool enabled);

  static void LightHapticTouch();
  static void HeavyHapticTouch();
  static void MediumHapticTouch();
  static void SuccessHapticTouch();
  static void WarningHapticTouch();
  static void FailureHapticTouch();
  static void SelectionHapticTouch();

 private:
  static bool MaySend();
  static void PulseIfEnabled(int kind);
};
