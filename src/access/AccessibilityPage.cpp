/*
 * Runs the settings page as a loop through the stored preferences. A click writes the new value
 * first, then ShowStates and ApplyStored read it back, so the pictures and the running game follow
 * the store and the page keeps no copy of a setting. Speed, palette and text scale are set on
 * shared objects outside the page. Nearly every reference is checked before use, so a scene may
 * leave parts out.
 */
#include "access/AccessibilityPage.h"

#include "generic/AccessibilityPrefs.h"
#include "audio/AudioManager.h"
#include "platform/core/ServiceLocator.h"
#include "platform/haptics/HapticsService.h"
#include "platform/navigation/NavigationService.h"
#include "platform/ui/ColourScheme.h"

void AccessibilityPage::Start() {
  if (openButton) openButton->onClick.AddListener([this] { ShowPage(true); });
  if (backButton) backButton->onClick.AddListener([this] { ShowPage(false); });
  // Each listener keeps a reference to its row inside `switches`, so the vector must not grow,
  // shrink or be reassigned after this loop; otherwise a click would reach a dead row.
  for (const AccessibilitySwitch& row : switches)
    if (row.button) row.button->onClick.AddListener([this, &row] { Flip(row); });
  if (textSizeButton) textSizeButton->onClick.AddListener([this] { NextTextSize(); });
  if (card) card->SetActive(false);
  ShowStates();
  ApplyStored();
}

void AccessibilityPage::Update() {
  // The panel was closed while this page showed: it opens on the first page again.
  if (panel && !panel->activeSelf() && card && card->activeSelf()) {
    card->SetActive(false);
    if (firstCard) firstCard->SetActive(true);
  }
}

// The look and speeds outlive the scene's objects; a new scene sets them again.
void AccessibilityPage::OnDestroy() {
  platform::ColourScheme::UseDefault();
  platform::Text::SetSizeScale(1.0f);
}

void AccessibilityPage::ApplyStored() const {
  if (auto* navigation = platform::ServiceLocator<platform::NavigationService>::TryGet())
    navigation->SetSpeedShare(AccessibilityPrefs::IsOn(AccessibilityPrefs::calmTraffic)
                                  ? AccessibilityPrefs::CalmTrafficSpeedShare
                                  : 1.0f);
  // The list stays empty while high contrast is off, and it is still handed to Use, so that
  // switching the setting off also replaces the earlier swaps. Colours pair up by index and stop
  // at the shorter list: three in contrastFrom and two in contrastTo give two swaps.
  std::vector<platform::ColourScheme::Swap> swaps;
  if (AccessibilityPrefs::IsOn(AccessibilityPrefs::highContrast))
    for (std::size_t k = 0; k < contrastFrom.size() && k < contrastTo.size(); ++k)
      swaps.emplace_back(contrastFrom[k], contrastTo[k]);
  platform::ColourScheme::Use(std::move(swaps));
  platform::Text::SetSizeScale(AccessibilityPrefs::TextScale());
}

void AccessibilityPage::ShowPage(bool accessibility) {
  if (card) card->SetActive(accessibility);
  if (firstCard) firstCard->SetActive(!accessibility);
  PlayClickFeedback();
}

void AccessibilityPage::Flip(const AccessibilitySwitch& row) {
  AccessibilityPrefs::SetOn(row.key, !AccessibilityPrefs::IsOn(row.key));
  PlayClickFeedback();
  ShowStates();
  ApplyStored();
}

void AccessibilityPage::NextTextSize() {
  // Steps run from 0 to TextSizeSteps - 1; the remainder takes the last one back to 0.
  AccessibilityPrefs::SetTextSizeStep((AccessibilityPrefs::TextSizeStep() + 1) % AccessibilityPrefs::TextSizeSteps);
  PlayClickFeedback();
  ShowStates();
  ApplyStored();
}

void AccessibilityPage::ShowStates() const {
  for (const AccessibilitySwitch& row : switches) {
    const bool on = AccessibilityPrefs::IsOn(row.key);
    if (row.on) row.on->SetActive(on);
    if (row.off) row.off->SetActive(!on);
  }
  const auto step = static_cast<std::size_t>(AccessibilityPrefs::TextSizeStep());
  if (!textSizeValue) return;
  // Each list is checked on its own, so a step beyond its end skips that call. Where both have an
  // entry, the string id is applied last.
  if (step < textSizeNames.size()) textSizeValue->SetLiteral(textSizeNames[step]);
  if (step < textSizeIds.size()) textSizeValue->SetLocalized(textSizeIds[step]);
}

void AccessibilityPage::PlayClickFeedback() const {
  AudioManager* manager = AudioManager::Instance.get();
  if (!manager) return;
  manager->Play(AudioData::EAudio::SFX_ButtonClick, 1.0f, AudioManager::AudioType::Sound);
  manager->PlayHaptic(platform::HapticsService::LightImpact);
}
