/*
 * Keeps the three switch statuses in step between the preference store, the fields and the button
 * pictures. A press flips the status through its setter, which stores it first, then gives
 * feedback and swaps the picture. Code without this component reads the same stored values through
 * IsStoredOff, so the setters are the path by which a change must go.
 */
#include "audio/SettingController.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/BackGroundMusic.h"
#include "audio/ButtonImageHolder.h"
#include "platform/haptics/HapticsService.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"

// A key never stored reads as 0, which means on.
bool SettingController::IsStoredOff(const char* key) { return platform::PlayerPrefs::GetInt(key, 0) == 1; }

// Constructor and destructor are defined here because the header only forward-declares
// ButtonImageHolder, and the BtnImage vector needs the complete type to be built and destroyed.
SettingController::SettingController() = default;
SettingController::~SettingController() = default;

void SettingController::SetSfxStatus(std::int32_t value) {
  platform::PlayerPrefs::SetInt(sfx, value);
  sfxStatus = value;
}

void SettingController::SetMusicStatus(std::int32_t value) {
  platform::PlayerPrefs::SetInt(music, value);
  musicStatus = value;
}

void SettingController::SetHapticStatus(std::int32_t value) {
  platform::PlayerPrefs::SetInt(haptic, value);
  hapticStatus = value;
}

void SettingController::Start() {
  if (Setting_btn) Setting_btn->onClick.AddListener([this] { ToggleSettingPanel(); });
  if (Setting_panel) Setting_panel->SetActive(false);
  if (Setting_closeArea) Setting_closeArea->onClick.AddListener([this] { CloseSettingPanel(); });
  if (sfxBtn) sfxBtn->onClick.AddListener([this] { SFXclicked(); });
  if (musicBtn) musicBtn->onClick.AddListener([this] { MusicClicked(); });
  if (hapticBtn) hapticBtn->onClick.AddListener([this] { HaptiClicked(); });
  // Must come before the ChangeImage calls, which would otherwise show the fields' initial 0
  // instead of the stored statuses.
  LoadStatuses();
  ChangeImage(buttonName::HAPTIC, hapticStatus);
  ChangeImage(buttonName::MUSIC, musicStatus);
  ChangeImage(buttonName::SFX, sfxStatus);
}

void SettingController::SFXclicked() {
  // Flipping comes before the feedback, so the press that turns effects off is already judged by
  // the new status.
  SetSfxStatus(Flipped(sfxStatus));
  PlayClickFeedback();
  ChangeImage(buttonName::SFX, sfxStatus);
}

void SettingController::MusicClicked() {
  SetMusicStatus(Flipped(musicStatus));
  // The new status is stored and in the field before the background music is told to start or
  // stop. Both the manager and its BgMusic may be absent; the switch still flips.
  if (AudioManager* manager = AudioManager::Instance.get())
    if (manager->BgMusic) manager->BgMusic->Start_StopBgMusic();
  PlayClickFeedback();
  ChangeImage(buttonName::MUSIC, musicStatus);
}

void SettingController::HaptiClicked() {
  SetHapticStatus(Flipped(hapticStatus));
  PlayClickFeedback();
  ChangeImage(buttonName::HAPTIC, hapticStatus);
}

void SettingController::ChangeImage(buttonName type, std::int32_t status, platform::Button* /*btn*/) {
  // The first holder for the switch wins; without one the call does nothing.
  auto holder = std::find_if(BtnImage.begin(), BtnImage.end(),
                             [type](const ButtonImageHolder& candidate) { return candidate.btnType == type; });
  if (holder == BtnImage.end()) return;
  // Any status but 0 shows the off picture, while IsStoredOff takes only 1 as off. Keep to 0 and
  // 1, or the two disagree.
  const bool on = status == 0;
  if (holder->on) holder->on->SetActive(on);
  if (holder->off) holder->off->SetActive(!on);
}

void SettingController::Update() {
  // With the panel open, Back is handled first and Menu is not looked at in that frame.
  if (PanelShown() && platform::Input::GetKeyDown(platform::Key::Back)) CloseSettingPanel();
  else if (platform::Input::GetKeyDown(platform::Key::Menu)) ToggleSettingPanel();
}

void SettingController::ToggleSettingPanel() {
  if (Setting_panel) Setting_panel->SetActive(!Setting_panel->activeInHierarchy());
  PlayClickFeedback();
}

void SettingController::CloseSettingPanel() {
  // Besides sparing a second click sound, this check proves that Setting_panel is set before it is
  // used below.
  if (!PanelShown()) return;
  Setting_panel->SetActive(false);
  PlayClickFeedback();
}

// Stored values win; a switch never stored takes defaultStatus. Either way the
// value is written back, so all three keys exist after the first start.
void SettingController::LoadStatuses() {
  // With only "Music" stored as 1 and defaultStatus at 0, the statuses become 0, 1 and 0 for
  // effects, music and haptics.
  auto loaded = [this](const char* key) {
    return platform::PlayerPrefs::HasKey(key) ? platform::PlayerPrefs::GetInt(key) : defaultStatus;
  };
  SetSfxStatus(loaded(sfx));
  SetMusicStatus(loaded(music));
  SetHapticStatus(loaded(haptic));
}

// The click obeys the sound-effects switch and the pulse the haptics switch, both
// as they are after the press.
void SettingController::PlayClickFeedback() const {
  AudioManager* manager = AudioManager::Instance.get();
  // Without an audio manager there is no pulse either, since it is sent through the manager.
  if (!manager) return;
  manager->Play(AudioData::EAudio::SFX_ButtonClick, 1.0f, AudioManager::AudioType::Sound);
  manager->PlayHaptic(platform::HapticsService::LightImpact);
}
