#pragma once
// The accessibility settings as stored, under their own keys beside the sound
// switches. Off (0) until the player turns one on (1); the text size is a step
// 0..2. Code that only needs to obey a setting reads it here; without a store
// (tools, bare tests) every setting reads off.
#include <array>
#include <string_view>

class AccessibilityPrefs {
 public:
  static constexpr std::string_view reduceMotion = "ReduceMotion";
  static constexpr std::string_view highContrast = "HighContrast";
  static constexpr std::string_view calmTraffic = "CalmTraffic";
  static constexpr std::string_view colourAids = "ColourAids";
  static constexpr std::string_view textSize = "TextSize";

  static constexpr int TextSizeSteps = 3;
  // The text scale of each step: standard, large, larger.
  static constexpr std::array<float, TextSizeSteps> TextScales{1.0f, 1.2f, 1.4f};
  // Calm traffic: the share of their usual top speed that vehicles keep.
  static constexpr float CalmTrafficSpeedShare = 0.5f;
  // Reduce motion: the fastest a camera glide may change the view, in natural-log
  // units of the view's scale per second (a doubling takes about a second).
  static constexpr float GentleGlidePace = 0.7f;

  static bool IsOn(std::string_view key);
  static void SetOn(std::string_view key, bool on);
  // The stored step, clamped to 0..TextSizeSteps - 1.
  static int TextSizeStep();
  static void SetTextSizeStep(int step);
  static float TextScale() { return TextScales[static_cast<std::size_t>(TextSizeStep())]; }
  // The seconds a glide that changes the view scale by `logScale` may take at
  // the least: `seconds` normally, longer with reduce motion when that is too fast.
  static float GlideSeconds(float logScale, float seconds);
  // Reduce motion: the fastest a camera glide may pan, in widths of the view per second.
  static constexpr float GentlePanPace = 0.6f;
  // The same for a glide that pans the view by `viewWidths`.
  static float PanGlideSeconds(float viewWidths, float seconds);
};
