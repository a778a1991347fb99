#pragma once
// A running scene with the sound manager, the background music and the settings
// panel built from an object description (as the content builds them), on silent
// audio, recorded haptics and the real tween system. Clips are made in code:
//   music  40 s   BackgroundMusic_default (looping track)
//   click  0.25 s SFX_ButtonClick
//   two    2 s    SFX_LevelComplete
// SFX_LevelFailed has an entry without a clip, SFX_TaskComplete two entries
// (two, then click) and SFX_ItemClicked none at all.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "audio/AudioPlayer.h"
#include "audio/BackGroundMusic.h"
#include "audio/SettingController.h"
#include "audio/SoundData.h"
#include "platform/ui/Button.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/content/SceneFile.h"
#include "platform/audio/SilentAudio.h"
#include "support/TweenFixture.h"

namespace audio_testing {

using EAudio = AudioData::EAudio;

class AudioSceneFixture : public testing_support::TweenFixture {
 protected:
  static constexpr float kStep = 0.25f;  // exact in binary, so clip ends fall on frames

  AudioSceneFixture() : audioScope_(audio_), hapticsScope_(haptics_) {
    audioTick_ = engine_.AddSystem(platform::FramePhase::Animation, audio_);
    music_ = &AddClip("sounds/music", 40);
    click_ = &AddClip("sounds/click", 0.25f);
    two_ = &AddClip("sounds/two", 2);
    auto catalogue = std::make_unique<SoundData>();
    catalogue->AudioDatas = {{EAudio::BackgroundMusic_default, music_}, {EAudio::SFX_ButtonClick, click_},
                             {EAudio::SFX_LevelComplete, two_},          {EAudio::SFX_LevelFailed, nullptr},
                             {EAudio::SFX_TaskComplete, two_},           {EAudio::SFX_TaskComplete, click_}};
    assets_.Add("data/TestSounds", std::move(catalogue));
    EmptyScene();
  }

  // Builds the settings scene and runs its first frame (the start steps).
  void StartScene(int defaultStatus = 0, bool withMusic = true) {
    BuildObjects(SceneDescription(defaultStatus, withMusic));
    Step(1, kStep);
    manager_ = scene().FindObjectOfType<AudioManager>();
    settings_ = scene().FindObjectOfType<SettingController>();
    music_player_ = scene().FindObjectOfType<BackGroundMusic>();
  }

  void BuildObjects(const platform::Json& objects) {
    platform::Scene::Building building(scene());
    platform::SceneFile::Build(objects, scene(), "settings_test.json", assets_);
    building.Commit();
  }

  void Seconds(float seconds) { Step(static_cast<int>(seconds / kStep), kStep); }

  int PlayerObjects() const {
    int count = 0;
    for (const auto& object : engine_.activeScene().objects()) count += object->name() == "AudioPlayer";
    return count;
  }
  // The first object of that name, active or not (the panel starts hidden).
  platform::GameObject& Object(const std::string& name) const {
    for (const auto& object : engine_.activeScene().objects())
      if (object->name() == name) return *object;
    throw std::runtime_error("no object " + name);
  }
  void Press(const std::string& buttonObject) { Object(buttonObject).GetComponent<platform::Button>()->onClick.Invoke(); }
  // Which picture of a switch row is switched on: "on", "off", "both" or "none".
  std::string Picture(const std::string& row) const {
    const bool on = Object(row + "_on").activeSelf(), off = Object(row + "_off").activeSelf();
    if (on && off) return "both";
    return on ? "on" : off ? "off" : "none";
  }
  int Pulses(int kind) const {
    int count = 0;
    for (const auto& pulse : haptics_.pulses()) count += pulse.kind == kind && !pulse.allowFallback;
    return count;
  }

  platform::SilentAudio audio_;
  platform::ScopedService<platform::AudioService> audioScope_;
  platform::SystemRegistration audioTick_;
  platform::RecordingHaptics haptics_;
  platform::ScopedService<platform::HapticsService> hapticsScope_;
  platform::AudioClip* music_ = nullptr;
  platform::AudioClip* click_ = nullptr;
  platform::AudioClip* two_ = nullptr;
  AudioManager* manager_ = nullptr;
  SettingController* settings_ = nullptr;
  BackGroundMusic* music_player_ = nullptr;

 private:
  platform::AudioClip& AddClip(const std::string& id, float seconds) {
    auto clip = std::make_unique<platform::AudioClip>();
    clip->length = seconds;
    return static_cast<platform::AudioClip&>(assets_.Add(id, std::move(clip)));
  }

  static platform::Json Row(const std::string& id) {
    return {{"id", id},
            {"name", id},
            {"components", {{{"type", "Button"}}}},
            {"children", {{{"id", id + "_on"}, {"name", id + "_on"}}, {{"id", id + "_off"}, {"name", id + "_off"}}}}};
  }

  static platform::Json SceneDescription(int defaultStatus, bool withMusic) {
    platform::Json audioComponents = {{{"type", "AudioManager"},
                                       {"BgMusic", withMusic ? platform::Json("#audio") : platform::Json(nullptr)},
                                       {"setting", "#settings"},
                                       {"m_AudioDataSO", "@data/TestSounds"}}};
    if (withMusic) audioComponents.push_back({{"type", "BackGroundMusic"}, {"_volume", 0.5}});
    auto holder = [](int type, const std::string& row) {
      return platform::Json{{"btnType", type}, {"on", "#" + row + "_on"}, {"off", "#" + row + "_off"}};
    };
    platform::Json settings = {{"type", "SettingController"},
                               {"Setting_btn", "#gear"},
                               {"Setting_panel", "#panel"},
                               {"sfxBtn", "#sfx"},
                               {"musicBtn", "#music"},
                               {"hapticBtn", "#haptic"},
                               {"BtnImage", {holder(0, "sfx"), holder(1, "music"), holder(2, "haptic")}},
                               {"defaultStatus", defaultStatus}};
    return platform::Json::array({
        {{"id", "audio"}, {"name", "Audio"}, {"components", audioComponents}},
        {{"id", "settings"},
         {"name", "Settings"},
         {"components", {settings}},
         {"children",
          {{{"id", "gear"}, {"name", "gear"}, {"components", {{{"type", "Button"}}}}},
           {{"id", "panel"}, {"name", "panel"}, {"children", {Row("sfx"), Row("music"), Row("haptic")}}}}}},
    });
  }
};

}  // namespace audio_testing
