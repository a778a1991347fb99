/*
 * Reads and writes the accessibility settings and stretches camera glides when reduced motion is
 * on. Every access looks the store up anew; without one, reads give the defaults and writes do
 * nothing.
 */
#include "generic/AccessibilityPrefs.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ServiceLocator.h"
#include "platform/store/PlayerPrefs.h"

namespace {
platform::PlayerPrefsService* Store() { return platform::ServiceLocator<platform::PlayerPrefsService>::TryGet(); }
}  // namespace

bool AccessibilityPrefs::IsOn(std::string_view key) {
  platform::PlayerPrefsService* store = Store();
  return store && store->GetInt(key, 0) == 1;
}

void AccessibilityPrefs::SetOn(std::string_view key, bool on) {
  if (platform::PlayerPrefsService* store = Store()) store->SetInt(key, on ? 1 : 0);
}

int AccessibilityPrefs::TextSizeStep() {
  platform::PlayerPrefsService* store = Store();
  // Clamping keeps TextScale inside its array: a stored 7 reads as 2.
  return store ? std::clamp(store->GetInt(textSize, 0), 0, TextSizeSteps - 1) : 0;
}

void AccessibilityPrefs::SetTextSizeStep(int step) {
  if (platform::PlayerPrefsService* store = Store()) store->SetInt(textSize, std::clamp(step, 0, TextSizeSteps - 1));
}

float AccessibilityPrefs::PanGlideSeconds(float viewWidths, float seconds) {
  if (!IsOn(reduceMotion)) return seconds;
  // Panning 1.2 widths at 0.6 per second needs 2 seconds, so a requested 0.5 becomes 2. Direction
  // is ignored.
  return std::max(seconds, std::abs(viewWidths) / GentlePanPace);
}

float AccessibilityPrefs::GlideSeconds(float logScale, float seconds) {
  if (!IsOn(reduceMotion)) return seconds;
  // Halving the scale is about -0.69, which at 0.7 per second takes about a second.
  return std::max(seconds, std::abs(logScale) / GentleGlidePace);
}
