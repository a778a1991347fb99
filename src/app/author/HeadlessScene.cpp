#include "app/author/HeadlessScene.h"

#include <optional>

#include "platform/content/SceneFile.h"
#include "platform/core/Time.h"

namespace app {
namespace {

std::optional<int> BuildIndexOf(const Content& content, const std::filesystem::path& sceneFile) {
  for (std::size_t i = 0; i < content.sceneIds().size(); ++i) {
    std::error_code error;
    // Compares file identity, so another spelling of the path still matches; with the error code,
    // a missing file does not throw.
    if (std::filesystem::equivalent(content.ScenePath(static_cast<int>(i)), sceneFile, error))
      return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace

HeadlessScene::HeadlessScene(Content& content, const std::filesystem::path& sceneFile)
    : services_({*store_, content.assets(), input_, audio_, haptics_, social_, analytics_}) {
  platform::Time::Reset();
  const std::optional<int> listed = BuildIndexOf(content, sceneFile);
  if (listed) {
    engine_ = std::make_unique<platform::Engine>(content.SceneBuilder(), static_cast<int>(content.sceneIds().size()));
  } else {
    // The builder keeps a reference to the content, which must outlive the engine, but its own
    // copy of the path.
    engine_ = std::make_unique<platform::Engine>(
        [&content, sceneFile](int, platform::Scene& scene) {
          platform::SceneFile::LoadScene(sceneFile, scene, content.assets());
        },
        1);
  }
  services_.AttachTo(*engine_);
  engine_->LoadSceneNow(listed.value_or(0));
}

HeadlessScene::~HeadlessScene() {
  engine_.reset();  // the scene goes while its services are still installed
  platform::Time::Reset();
}

void HeadlessScene::Step(int frames) {
  // 60 frames make one second of play.
  for (int i = 0; i < frames; ++i) engine_->RunFrame(FrameSeconds);
}

}  // namespace app
