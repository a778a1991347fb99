#pragma once
// The settings: the three switch statuses (0 on, 1 off) stored under "SFX",
// "Music" and "Haptic", and the panel whose buttons flip them. The statuses are
// loaded in the start step; every change through a property is stored at once.
// The open panel closes on the settings button, on a tap outside its card (the
// close area behind it) and on the Back key.
#include <cstdint>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class ButtonImageHolder;  // ButtonImageHolder.h, which needs buttonName from here

class SettingController : public platform::Component {
 public:
  enum class buttonName : std::int32_t { SFX = 0, MUSIC = 1, HAPTIC = 2 };

  static constexpr const char* sfx = "SFX";
  static constexpr const char* music = "Music";
  static constexpr const char* haptic = "Haptic";

  // The switch stored under `key` reads off (exactly 1): for code that has no
  // settings component at hand.
  static bool IsStoredOff(const char* key);

  SettingController();
  ~SettingController() override;

  std::int32_t SfxStatus() const { return sfxStatus; }
  void SetSfxStatus(std::int32_t value);
  std::int32_t MusicStatus() const { return musicStatus; }
  void SetMusicStatus(std::int32_t value);
  std::int32_t HapticStatus() const { return hapticStatus; }
  void SetHapticStatus(std::int32_t value);

  // Wires the panel and its buttons, loads the statuses and shows their pictures.
  void Start() override;
  // The Back key closes the open panel.
  void Update() override;

  void SFXclicked();
  void MusicClicked();
  void HaptiClicked();
  // Shows the on picture of switch `type` for status 0, its off picture otherwise.
  void ChangeImage(buttonName type, std::int32_t status, platform::Button* btn = nullptr);

  static void DescribeFields(platform::FieldList<SettingController>& fields);

 private:
  void ToggleSettingPanel();
  void CloseSettingPanel();
  bool PanelShown() const { return Setting_panel && Setting_panel->activeInHierarchy(); }
  void LoadStatuses();
  void PlayClickFeedback() const;
  static std::int32_t Flipped(std::int32_t status) { return status == 0 ? 1 : 0; }

  platform::Ref<platform::Button> Setting_btn;
  platform::Ref<platform::GameObject> Setting_panel;
  platform::Ref<platform::Button> Setting_closeArea;  // optional: covers the screen around the card
  platform::Ref<platform::Button> sfxBtn;
  platform::Ref<platform::Button> musicBtn;
  platform::Ref<platform::Button> hapticBtn;
  std::vector<ButtonImageHolder> BtnImage;

  std::int32_t defaultStatus = 0;  // 0=ON & 1=OFF: a switch that was never stored
  std::int32_t sfxStatus = 0;
  std::int32_t musicStatus = 0;
  std::int32_t hapticStatus = 0;
};
