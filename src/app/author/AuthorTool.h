#pragma once
// The editor commands of townspot-author, run on the content files. A SCENE
// argument is a scene id of the content folder ("scenes/main") or a path to a
// scene file; an OBJECT is an object's id in that file or, failing that, its name.
// Commands that fail throw AuthorError or platform::ContentError and write nothing.
#include <cstdint>
#include <filesystem>
#include <string>

class LevelData;

namespace app {

class Content;

class AuthorTool {
 public:
  explicit AuthorTool(std::filesystem::path contentFolder) : folder_(std::move(contentFolder)) {}

  // Loads every scene and every asset file of the folder and checks what the game
  // relies on (see ContentCheck); prints one line per problem. Returns the number of problems.
  int Check() const;

  // "renameChild" on the object's RenameChild; writes the scene file back.
  void RenameChild(const std::string& scene, const std::string& object) const;
  // "Get Child" on the object's NavigationPath; writes the scene file back.
  void GetChild(const std::string& scene, const std::string& object) const;
  // "Get Child" on every NavigationPath of the scene; writes the scene file back.
  void GetChildAll(const std::string& scene) const;
  // "Create Level" on the scene's GameManager with the shared random source seeded
  // with `seed`; writes both catalogues and the template order back to the scene
  // file and the catalogue asset's file.
  void CreateLevel(const std::string& scene, std::uint64_t seed) const;
  // "StartMovement" on the object's Vehicle, then `seconds` of play with navigation;
  // prints the position every second. Returns whether the vehicle arrived.
  bool StartMovement(const std::string& scene, const std::string& object, int seconds) const;
  // Plays the first frame of scene 1 (the level generator scene) and prints its grid.
  void GenerateLevel(std::uint64_t seed) const;

  // Writes a new data asset <id>.json of the data asset type `type` (LevelData,
  // SoundData, ScriptableObjectFormat, ...) with every field at its default.
  void NewAsset(const std::string& type, const std::string& id) const;
  // The catalogue of the LevelData asset `id` in its stored text form (one compact line).
  std::string ExportCatalogue(const std::string& id) const;
  // Replaces the catalogue of the LevelData asset `id` with the one of a stored text; writes the asset file.
  void ImportCatalogue(const std::string& id, const std::string& text) const;

  // Where an edit of the folder keeps its journal while it replaces files.
  static std::filesystem::path JournalOf(const std::filesystem::path& folder);
  // Completes an edit that a killed run left half done, saying so; every editing command starts with it.
  static void FinishInterruptedEdit(const std::filesystem::path& folder);

 private:
  std::filesystem::path ScenePath(const std::string& scene) const;
  // The file of an asset id; an id that leaves the folder is refused.
  std::filesystem::path AssetFile(const std::string& id) const;
  LevelData& LoadCatalogue(Content& content, const std::string& id) const;

  std::filesystem::path folder_;
};

}  // namespace app
