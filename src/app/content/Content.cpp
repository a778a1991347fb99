#include "app/content/Content.h"

#include "platform/content/ContentPath.h"
#include "platform/content/SceneFile.h"

namespace app {

Content::Content(const std::filesystem::path& folder)
    : folder_(folder), assets_(std::make_unique<platform::AssetLibrary>(folder)) {
  const std::filesystem::path listPath = folder / "content.json";
  if (!std::filesystem::is_directory(folder))
    throw platform::ContentError(folder.string() + ": the content folder does not exist");
  const platform::Json list = platform::AssetLibrary::ReadJsonFile(listPath);
  if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array() || list["scenes"].empty())
    throw platform::ContentError(listPath.string() + ": expected {\"scenes\": [\"scenes/main\", ...]}");
  for (const auto& [key, value] : list.items()) {
    if (key != "scenes" && key != "format")
      throw platform::ContentError(listPath.string() + ": unknown key \"" + key.substr(0, 60) + "\"");
  }
  for (const auto& id : list["scenes"]) {
    if (!id.is_string()) throw platform::ContentError(listPath.string() + ": a scene id must be a text");
    try {
      platform::ContentPath::Resolve(folder, folder, id.get<std::string>() + ".json");
    } catch (const platform::ContentError& error) {
      throw platform::ContentError(listPath.string() + ": scene " + error.what());
    }
    sceneIds_.push_back(id.get<std::string>());
  }
}

std::filesystem::path Content::ScenePath(int buildIndex) const {
  return folder_ / (sceneIds_.at(static_cast<std::size_t>(buildIndex)) + ".json");
}

platform::Engine::SceneBuilder Content::SceneBuilder() {
  return [this](int buildIndex, platform::Scene& scene) {
    const std::filesystem::path path = ScenePath(buildIndex);
    platform::SceneFile::BuildScene(documents_.Read(path), scene, path.string(), *assets_);
  };
}

std::filesystem::path Content::DefaultFolder() {
  // Next to an installed binary first (../share/townspot/assets), then the source tree.
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const auto installed = self.parent_path().parent_path() / "share" / "townspot" / "assets";
    if (std::filesystem::exists(installed / "content.json")) return installed;
  }
  return TOWNSPOT_DEFAULT_ASSETS;
}

}  // namespace app
