/*
 * Turns a content folder into scenes the engine can build. The constructor validates content.json
 * and fills the scene list, whose positions are the build indices. The builder handed to the
 * engine maps an index to a path, takes the parsed document from the cache and builds it with the
 * asset library. The static functions find the folder to open before a Content exists.
 */
#include "app/content/Content.h"

#include "app/BuildInfo.h"
#include "platform/content/ContentPath.h"
#include "platform/content/SceneFile.h"
#include "platform/core/StringTable.h"

namespace app {

Content::Content(const std::filesystem::path& folder)
    : folder_(folder), assets_(std::make_unique<platform::AssetLibrary>(folder)) {
  const std::filesystem::path listPath = folder / "content.json";
  // Tested before the list is read, so a wrong folder gets its own message.
  if (!std::filesystem::is_directory(folder))
    throw platform::ContentError(folder.string() + ": the content folder does not exist");
  const platform::Json list = platform::AssetLibrary::ReadJsonFile(listPath);
  if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array() || list["scenes"].empty())
    throw platform::ContentError(listPath.string() + ": expected {\"scenes\": [\"scenes/main\", ...]}");
  for (const auto& [key, value] : list.items()) {
    // "format" is accepted but its value is not read here; other keys are refused, so a misspelt
    // one does not pass unnoticed.
    if (key != "scenes" && key != "format")
      throw platform::ContentError(listPath.string() + ": unknown key \"" + key.substr(0, 60) + "\"");
  }
  for (const auto& id : list["scenes"]) {
    if (!id.is_string()) throw platform::ContentError(listPath.string() + ": a scene id must be a text");
    try {
      // Called only for its exception; the resolved path is dropped and the id is stored as
      // written.
      platform::ContentPath::Resolve(folder, folder, id.get<std::string>() + ".json");
    } catch (const platform::ContentError& error) {
      throw platform::ContentError(listPath.string() + ": scene " + error.what());
    }
    sceneIds_.push_back(id.get<std::string>());
  }
  platform::StringTable::LoadFolder(folder / "strings");
}

std::filesystem::path Content::ScenePath(int buildIndex) const {
  // With folder "assets" and id "scenes/main" this gives "assets/scenes/main.json". A negative
  // index becomes a huge size_t, so at() throws for it as for one past the end.
  return folder_ / (sceneIds_.at(static_cast<std::size_t>(buildIndex)) + ".json");
}

platform::Engine::SceneBuilder Content::SceneBuilder() {
  // The lambda holds a plain pointer to this Content, which must outlive every copy of the builder
  // and stay where it is.
  return [this](int buildIndex, platform::Scene& scene) {
    const std::filesystem::path path = ScenePath(buildIndex);
    platform::SceneFile::BuildScene(documents_.Read(path), scene, path.string(), *assets_);
  };
}

std::filesystem::path Content::DefaultFolder() {
  std::error_code error;
  // This link exists on Linux; where it cannot be read, the fallback folder is used.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    if (auto installed = InstalledFolder(self.parent_path())) return *installed;
  }
  return kFallbackAssetsDirectory;
}

std::optional<std::filesystem::path> Content::InstalledFolder(const std::filesystem::path& programFolder) {
  // This build's own layout first, then the other one, so that a tree copied
  // between the plain and the games layout still finds its content.
  const std::filesystem::path candidates[] = {
      kInstalledAssetsFromBinary, "../share/townspot/assets", "../share/games/townspot/assets"};
  for (const auto& relative : candidates) {
    // Resolved from the program's folder, not the working directory: "/usr/bin" with
    // "../share/townspot/assets" gives "/usr/share/townspot/assets".
    const auto folder = (programFolder / relative).lexically_normal();
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / "content.json", error)) return folder;
  }
  return std::nullopt;
}

}  // namespace app
