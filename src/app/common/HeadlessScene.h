#pragma once
// One scene file running in an Engine without window or audio, for the author
// tool's play-mode commands: a memory preference store, the content's assets and,
// when asked for, the Recast navigation service. Creation hooks have run when the
// constructor returns; start steps run with the first Step.
#include <filesystem>
#include <memory>
#include <optional>

#include "app/common/Content.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/RecastNavigation.h"
#include "platform/ServiceLocator.h"

namespace app {

class HeadlessScene {
 public:
  static constexpr float FrameSeconds = 1.0f / 60.0f;

  // A scene listed in content.json keeps its build index; any other file runs as scene 0.
  // Throws platform::ContentError when the scene cannot be built.
  HeadlessScene(Content& content, const std::filesystem::path& sceneFile, bool withNavigation);
  ~HeadlessScene();
  HeadlessScene(const HeadlessScene&) = delete;
  HeadlessScene& operator=(const HeadlessScene&) = delete;

  platform::Scene& scene() { return engine_->activeScene(); }
  void Step(int frames = 1);

 private:
  std::unique_ptr<platform::PreferenceStore> store_;
  platform::ScopedService<platform::PreferenceStore> storeScope_;
  platform::ScopedService<platform::AssetLibrary> assetsScope_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::RecastNavigation> navigation_;
  std::optional<platform::ScopedService<platform::NavigationService>> navigationScope_;
};

}  // namespace app
