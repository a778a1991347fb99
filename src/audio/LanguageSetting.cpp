/*
 * Picks the language to start in and moves to the next one on a button press. Start only wires the
 * button; StartLanguage is a static helper that changes nothing itself.
 */
#include "audio/LanguageSetting.h"

#include "audio/AudioManager.h"
#include "platform/core/StringTable.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"

std::string LanguageSetting::StartLanguage(std::string_view stored, const std::vector<std::string>& preferredLocales) {
  const std::vector<std::string> shipped = platform::StringTable::Languages();
  // Only an exact match counts, so a stored code that is no longer shipped falls through to the
  // preferred locales.
  for (const std::string& code : shipped)
    if (code == stored) return code;
  return platform::StringTable::BestLanguageFor(preferredLocales);
}

void LanguageSetting::Start() {
  if (languageBtn) languageBtn->onClick.AddListener([this] { NextLanguage(); });
}

void LanguageSetting::NextLanguage() {
  const std::string next = platform::StringTable::NextLanguage();
  // Leaving here on failure keeps the stored choice and the shown texts as they were.
  if (!platform::StringTable::SetLanguage(next)) return;
  platform::PlayerPrefs::SetString(key, next);
  platform::Text::LocalizeAll(gameObject().scene());
  if (AudioManager* manager = AudioManager::Instance.get())
    manager->Play(AudioData::EAudio::SFX_ButtonClick, 1.0f, AudioManager::AudioType::Sound);
}
