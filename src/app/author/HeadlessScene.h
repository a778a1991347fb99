#pragma once
// One scene file running in an Engine without window or audio device, for the
// author tool's play-mode commands. It has the services of a headless game run:
// a memory preference store, the content's assets, an input with no events,
// silent audio, recorded haptics, tweens, the Recast navigation and both SDKs
// switched off. Creation hooks have run when the constructor returns; start
// steps run with the first Step.
#include <filesystem>
#include <memory>

#include "app/content/Content.h"
#include "app/content/GameServices.h"
#include "platform/core/Engine.h"
#include "platform/sdk/LocalAnalyticsSdk.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/store/PlayerPrefsService.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/audio/SilentAudio.h"

namespace app {

class HeadlessScene {
 public:
  static constexpr float FrameSeconds = 1.0f / 60.0f;

  // A scene listed in content.json keeps its build index; any other file runs as scene 0.
  // Throws platform::ContentError when the scene cannot be built.
  HeadlessScene(Content& content, const std::filesystem::path& sceneFile);
  ~HeadlessScene();
  HeadlessScene(const HeadlessScene&) = delete;
  HeadlessScene& operator=(const HeadlessScene&) = delete;

  platform::Scene& scene() { return engine_->activeScene(); }
  void Step(int frames = 1);

 private:
  std::unique_ptr<platform::PlayerPrefsService> store_ = platform::CreateMemoryPreferenceStore();
  platform::HeadlessInput input_;
  platform::SilentAudio audio_;
  platform::RecordingHaptics haptics_;
  platform::LocalSocialSdk social_{"", false};
  platform::LocalAnalyticsSdk analytics_{"", false};
  // Installed before the scene is built: creation hooks and agents find them there.
  GameServices services_;
  std::unique_ptr<platform::Engine> engine_;  // last: goes first, while the services still stand
};

}  // namespace app
