/*
 * Checks a content folder by loading it, first the listed scenes by build index, then the other
 * JSON files found by walking the folder. Both passes share one Content and its asset library, and
 * each ContentError goes through one lambda that prints and counts it.
 */
#include "app/common/AuthorTool.h"

#include <cstdio>

#include "app/common/Content.h"
#include "platform/SceneFile.h"

namespace app {

int AuthorTool::Check() const {
  int problems = 0;
  const auto report = [&](const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    ++problems;
  };
  try {
    Content content(folder_);
    for (std::size_t i = 0; i < content.sceneIds().size(); ++i) {
      platform::Scene scene("check", static_cast<int>(i), true);  // dormant: loads without running hooks
      try {
        platform::SceneFile::LoadScene(content.ScenePath(static_cast<int>(i)), scene, content.assets());
      } catch (const platform::ContentError& error) {
        // Caught inside the loop, so a broken scene costs one problem and the next scene is still
        // tried.
        report(error.what());
      }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      if (entry.path().extension() != ".json" || entry.path().filename() == "content.json") continue;
      const auto relative = std::filesystem::relative(entry.path(), folder_);
      if (relative.begin()->string() == "scenes") continue;
      std::string id = relative.string();
      // Cuts the five characters of ".json", so "props/tree.json" gives the id "props/tree".
      id.resize(id.size() - 5);
      try {
        const auto document = platform::AssetLibrary::ReadJsonFile(entry.path());
        if (document.is_object() && document.contains("kind"))
          content.assets().Load(id, document["kind"] == "template" ? typeid(platform::GameObject) : typeid(void));
      } catch (const platform::ContentError& error) {
        report(error.what());
      }
    }
  } catch (const platform::ContentError& error) {
    // Reached when Content itself cannot be built; nothing else can be checked then.
    report(error.what());
  }
  return problems;
}

}  // namespace app
