#pragma once
// A haptics gate of its own, independent of the settings switches: seven ready-made
// pulses, sent only while the stored flag "IsHapticOn" is 1 (1 when never stored).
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
  static void PulseIfEnabled(int kind);
};
