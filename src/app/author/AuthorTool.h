#pragma once
// The editor commands of townspot-author, run on the content files. A SCENE
// argument is a scene id of the content folder ("scenes/main") or a path to a
// scene file; an OBJECT is an object's id in that file or, failing that, its name.
// Commands that fail throw AuthorError or platform::ContentError and write nothing.
#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

class AuthorTool {
 public:
  explicit AuthorTool(std::filesystem::path contentFolder) : folder_(std::move(contentFolder)) {}

  // Loads every scene and every asset file of the folder; prints one line per
  // problem. Returns the number of problems.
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

 private:
  std::filesystem::path ScenePath(const std::string& scene) const;

  std::filesystem::path folder_;
};

}  // namespace app
