/*
 * Connects the audio classes with the content system. Each DescribeFields pairs a name with the
 * member it stands for, and RegisterAudioTypes enters the enums and classes by name. The strings
 * are separate from the C++ names, so renaming a member does not change the name under which its
 * field is known.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioManager.h"
#include "audio/AudioPlayer.h"
#include "audio/BackGroundMusic.h"
#include "audio/LanguageSetting.h"
#include "audio/SettingController.h"
#include "audio/SoundData.h"
#include "audio/_AudioManager.h"
#include "audio/AudioData.h"
#include "audio/ButtonImageHolder.h"
#include "platform/content/FieldCodec.h"

// AudioData gets a field list but no RegisterType call below, as does ButtonImageHolder; neither
// is a component.
void AudioData::DescribeFields(platform::FieldList<AudioData>& fields) {
  fields.Field("AudioID", &AudioData::AudioID).Field("AudioClip", &AudioData::AudioClip);
}

// Being a static member, this can reach the private m_AudioDataSO. A manager whose catalogue is
// left empty plays nothing, because StartPlayer then finds no entry.
void AudioManager::DescribeFields(platform::FieldList<AudioManager>& fields) {
  fields.Field("BgMusic", &AudioManager::BgMusic)
      .Field("setting", &AudioManager::setting)
      .Field("m_AudioDataSO", &AudioManager::m_AudioDataSO)
      .Field("m_AudioCount", &AudioManager::m_AudioCount);
}

// The running source, backgroundMusic, is not listed because Start creates it. Both listed fields
// have to be set before Start, which uses them for the first track.
void BackGroundMusic::DescribeFields(platform::FieldList<BackGroundMusic>& fields) {
  fields.Field("_volume", &BackGroundMusic::_volume).Field("eAudio", &BackGroundMusic::eAudio);
}

// btnType says which switch the two pictures belong to; its type is the buttonName enum registered
// below.
void ButtonImageHolder::DescribeFields(platform::FieldList<ButtonImageHolder>& fields) {
  fields.Field("btnType", &ButtonImageHolder::btnType)
      .Field("on", &ButtonImageHolder::on)
      .Field("off", &ButtonImageHolder::off);
}

void SoundData::DescribeFields(platform::FieldList<SoundData>& fields) {
  fields.Field("AudioDatas", &SoundData::AudioDatas);
}

void LanguageSetting::DescribeFields(platform::FieldList<LanguageSetting>& fields) {
  fields.Field("languageBtn", &LanguageSetting::languageBtn);
}

void SettingController::DescribeFields(platform::FieldList<SettingController>& fields) {
  fields.Field("Setting_btn", &SettingController::Setting_btn)
      .Field("Setting_panel", &SettingController::Setting_panel)
      .Field("Setting_closeArea", &SettingController::Setting_closeArea)
      .Field("sfxBtn", &SettingController::sfxBtn)
      .Field("musicBtn", &SettingController::musicBtn)
      .Field("hapticBtn", &SettingController::hapticBtn)
      .Field("BtnImage", &SettingController::BtnImage)
      .Field("defaultStatus", &SettingController::defaultStatus);
}

void RegisterAudioTypes() {
  using EAudio = AudioData::EAudio;
  // Each EAudio value has its name here; a sound added to the enum needs an entry as well before
  // it can be looked up by name.
  platform::RegisterEnum<EAudio>({{"BackgroundMusic_default", EAudio::BackgroundMusic_default},
                                  {"SFX_ButtonClick", EAudio::SFX_ButtonClick},
                                  {"SFX_LevelComplete", EAudio::SFX_LevelComplete},
                                  {"SFX_LevelFailed", EAudio::SFX_LevelFailed},
                                  {"SFX_TaskComplete", EAudio::SFX_TaskComplete},
                                  {"SFX_ItemClicked", EAudio::SFX_ItemClicked},
                                  {"SFX_WrongTap", EAudio::SFX_WrongTap},
                                  {"SFX_Miss", EAudio::SFX_Miss},
                                  {"SFX_Next", EAudio::SFX_Next}});
  using Button = SettingController::buttonName;
  platform::RegisterEnum<Button>({{"SFX", Button::SFX}, {"MUSIC", Button::MUSIC}, {"HAPTIC", Button::HAPTIC}});
  platform::RegisterType<AudioManager>("AudioManager");
  // AudioPlayer is filled in at run time by its own Play, so it has no field list above.
  platform::RegisterType<AudioPlayer>("AudioPlayer");
  platform::RegisterType<BackGroundMusic>("BackGroundMusic");
  platform::RegisterType<SettingController>("SettingController");
  platform::RegisterType<LanguageSetting>("LanguageSetting");
  platform::RegisterType<SoundData>("SoundData");
  platform::RegisterType<_AudioManager>("_AudioManager");
}
