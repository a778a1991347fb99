#pragma once
// What `townspot-author check` looks at: every scene and asset file of a content
// folder, each read as the game reads it, and then what the game relies on that
// reading alone does not refuse: vehicle templates that taps can hit and that can
// drive, level entries that can be played, traffic that can meet them, and a
// scene catalogue that agrees with its catalogue asset.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/AssetLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

class GameManager;

namespace app {

class ContentCheck {
 public:
  // A file keeps being read past a problem, with the bad value left out, up to this many problems.
  static constexpr int MaxProblemsPerFile = 50;

  explicit ContentCheck(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Every problem found, one line each, naming the file, object and field.
  std::vector<std::string> Run();

 private:
  void CheckScene(int buildIndex, const std::filesystem::path& file);
  void CheckAssetFiles();
  void CheckTemplateFile(const std::filesystem::path& file);
  void CheckAssetFile(const std::string& id, const std::filesystem::path& file, const platform::Json& document);
  // The problem of one field of a data asset of type `type`, read alone, or "".
  std::string FieldProblem(const std::filesystem::path& file, const std::string& type, const std::string& key,
                           const platform::Json& value) const;
  void CheckGameManager(const GameManager& manager, const std::string& where, platform::Scene& scene,
                        platform::AssetLibrary& assets);
  // A template list or entry names a template with a Vehicle.
  void CheckIsVehicle(const platform::GameObject* vehicle, const std::string& where);
  // A vehicle template has the parts that taps and driving need; checked once, in its own file.
  void CheckVehicleParts(const platform::GameObject& vehicle, const std::string& where);
  void CheckLevels(const GameManager& manager, const std::string& where);
  void CheckCatalogueAgrees(const GameManager& manager, const std::string& where, platform::AssetLibrary& assets);

  void Report(std::string problem) { problems_.push_back(std::move(problem)); }

  std::filesystem::path folder_;
  std::vector<std::string> problems_;
};

}  // namespace app
