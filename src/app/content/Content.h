#pragma once
// The content folder: its asset library and its list of scenes (content.json).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/SceneDocuments.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Engine.h"

namespace app {

class Content {
 public:
  // Reads <folder>/content.json. Throws platform::ContentError when it is missing or malformed.
  explicit Content(const std::filesystem::path& folder);

  platform::AssetLibrary& assets() { return *assets_; }
  const std::vector<std::string>& sceneIds() const { return sceneIds_; }
  std::filesystem::path ScenePath(int buildIndex) const;
  // Builds scene `buildIndex` from its file into the given scene; the parsed file
  // is kept for the next load of the same scene.
  platform::Engine::SceneBuilder SceneBuilder();
  // Starts parsing scene `buildIndex`'s file on a second thread, for its build soon after.
  void PrefetchScene(int buildIndex) { documents_.Prefetch(ScenePath(buildIndex)); }

  // The content installed beside the running program, else the build's fallback folder.
  static std::filesystem::path DefaultFolder();
  // The content folder of an installed tree whose programs are in `programFolder`.
  static std::optional<std::filesystem::path> InstalledFolder(const std::filesystem::path& programFolder);

 private:
  std::filesystem::path folder_;
  std::unique_ptr<platform::AssetLibrary> assets_;
  std::vector<std::string> sceneIds_;
  SceneDocuments documents_;
};

}  // namespace app
