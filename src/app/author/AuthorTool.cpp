/*
 * Edits scene and asset files by running the game's own methods on them, and plays scenes step by
 * step to print what happens. An edit keeps two views of one file: live objects, on which the
 * methods run, and a ContentDocument, which takes over the changed fields and is what gets
 * written. Checks throw AuthorError on the way, so SaveAll, which comes last, is not reached when
 * a step fails. Scene and catalogue edits first finish an interrupted one, since reading earlier
 * could mix old and new files. Commands with a seed set the shared random source just before the
 * step that draws from it.
 */
#include "app/author/AuthorTool.h"

#include <algorithm>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <glm/geometric.hpp>
#include <vector>

#include "app/author/AuthorError.h"
#include "app/content/Content.h"
#include "app/author/ContentCheck.h"
#include "app/author/ContentDocument.h"
#include "app/author/HeadlessScene.h"
#include "app/author/WholeEdit.h"
#include "catalogue/EnumClass.h"
#include "catalogue/LevelData.h"
#include "level/GameManager.h"
#include "level/LevelDifficulty.h"
#include "level/LevelGenerator.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "level/Vehicle.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/core/Random.h"
#include "platform/content/SceneFile.h"
#include "platform/core/ServiceLocator.h"

namespace app {
namespace {

// The highest model value that has a name (type249).
constexpr int kLastNamedModel = 250;

// Gives 'car' (#c1) for an object with an id and just 'car' for one without, so a message shows at
// once whether the object can be named by id.
std::string Describe(const platform::GameObject& object) {
  return "'" + object.name() + "'" + (object.fileId().empty() ? "" : " (#" + object.fileId() + ")");
}

std::string Describe(const platform::Vector3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

// Ids are unique in a file; names need not be, so the first object of that name counts.
platform::GameObject& FindObject(platform::Scene& scene, const std::string& idOrName, const std::filesystem::path& file) {
  // The ids get a complete pass before any name is tried. If an early object is named 'a7' and a
  // later one has the id 'a7', the later one is found; a single loop testing both would return the
  // wrong one.
  for (const auto& object : scene.objects())
    if (object->fileId() == idOrName) return *object;
  for (const auto& object : scene.objects())
    if (object->name() == idOrName) return *object;
  throw AuthorError(file.string() + ": no object with the id or name '" + idOrName + "'");
}

// Turns a missing component into an AuthorError, so callers can use the reference without a null
// test. Some call it only for that check and drop the result.
template <class T>
T& ComponentOf(platform::GameObject& object, const std::filesystem::path& file) {
  if (T* component = object.GetComponent<T>()) return *component;
  // A type that is not registered has no TypeInfo; the message then reads "has no such component".
  const platform::TypeInfo* info = platform::TypeRegistry::Of<T>();
  throw AuthorError(file.string() + ": object " + Describe(object) + " has no " + (info ? info->name : "such") +
                    " component");
}

// An object that a command writes about must have an id in the file.
void RequireFileId(const platform::GameObject& object, const std::filesystem::path& file) {
  if (object.fileId().empty())
    throw AuthorError(file.string() + ": object " + Describe(object) + " has no id in the file; give it one to edit it");
}

// Loads the scene without running any hook and lets `edit` change it and record
// in the document what it changed; then writes the file back.
template <class Edit>
void EditSceneFile(const std::filesystem::path& folder, const std::filesystem::path& file, Edit edit) {
  // This has to come before the reads below. Otherwise the scene and the document could be loaded
  // from a file that the pending journal is still due to replace.
  AuthorTool::FinishInterruptedEdit(folder);
  Content content(folder);
  // The document and the scene are read separately from the same file and do not follow each
  // other. Whatever `edit` changes on the live objects is lost unless it also records it in the
  // document.
  ContentDocument document(file);
  platform::Scene scene("author", 0, true);
  platform::SceneFile::LoadScene(file, scene, content.assets());
  edit(scene, document, content.assets());
  // Reached only when `edit` returned normally. If it throws, the changes in memory are dropped
  // and the file keeps its content.
  ContentDocument::SaveAll(AuthorTool::JournalOf(folder), {&document});
}

// "Get Child" on one path, recorded in the document.
std::size_t CollectPoints(NavigationPath& path, ContentDocument& document, platform::AssetLibrary& assets) {
  // The path and its children are checked before the list is rebuilt, because the field written
  // below refers to the children and the file can only name objects that have an id.
  RequireFileId(path.gameObject(), document.path());
  for (platform::Transform* child : path.transform().children()) RequireFileId(child->gameObject(), document.path());
  path.GetChildTransformInList();
  document.SetComponentField(path, "pathPoints", assets);
  return path.pathPoints.size();
}

// Checked on the file before anything plays, so that a mistake gives its one line
// before the navigation mesh reports on the log.
void CheckCanDrive(const std::filesystem::path& folder, const std::filesystem::path& file, const std::string& object) {
  // This Content and scene are local to the check and gone when it returns; StartMovement loads
  // the file again for the real run.
  Content content(folder);
  platform::Scene scene("author", 0, true);
  platform::SceneFile::LoadScene(file, scene, content.assets());
  const Vehicle& vehicle = ComponentOf<Vehicle>(FindObject(scene, object, file), file);
  const std::string who = file.string() + ": Vehicle " + Describe(vehicle.gameObject());
  // MoveToNext and the printing after it rely on both references, and StartMovement dereferences
  // them without testing again.
  if (!vehicle.destionation) throw AuthorError(who + " has no destionation");
  if (!vehicle.agent) throw AuthorError(who + " has no agent");
}

// Templates CreateLevel needs: one that joins no level and one per entry of the
// busiest level, so that no level asks twice for a model.
std::size_t TemplatesNeeded(const GameManager& manager) {
  // Takes the largest entryCount over all levels, not the sum. If the levels have 3, 5 and 4
  // entries, the busiest has 5 and the result is 6.
  std::int32_t entries = 0;
  for (std::int32_t i = 0; i < manager.levelCount; ++i)
    entries = std::max(entries, LevelDifficulty::Of(i, manager.perLevelItemCount).entryCount);
  // With no levels, or only levels without entries, nothing is needed, not even the template that
  // joins no level.
  return entries > 0 ? static_cast<std::size_t>(entries) + 1 : 0;
}

// Models are dealt round and round from position 1, so the highest one used is the
// last template or the number of entries, whichever comes first.
std::size_t HighestModel(const GameManager& manager) {
  // Here the entries of all levels are added up, unlike in TemplatesNeeded, because dealing goes
  // on from one level to the next. Levels of 3, 5 and 4 entries make 12: with 9 templates the
  // highest position is 8, with 20 templates it is 12.
  std::size_t entries = 0;
  for (std::int32_t i = 0; i < manager.levelCount; ++i)
    entries += static_cast<std::size_t>(LevelDifficulty::Of(i, manager.perLevelItemCount).entryCount);
  // Position 0 is not dealt, so 9 templates give 8 models. The test for an empty list keeps the
  // unsigned subtraction from wrapping round to a huge number.
  const std::size_t models = manager.vehicleList_prefab.empty() ? 0 : manager.vehicleList_prefab.size() - 1;
  return std::min(entries, models);
}

// Checks everything CreateLevel depends on before it runs, so that a bad scene ends in a message
// about the field to change. The order matters: perLevelItemCount must be at least 1 before the
// level sizes are computed from it, and the list must be long enough before its entries are looked
// at.
void CheckCanCreateLevels(const GameManager& manager, const std::filesystem::path& file) {
  const std::string where = file.string() + ": GameManager " + Describe(manager.gameObject());
  if (!manager._levelData) throw AuthorError(where + ": _levelData names no catalogue asset");
  if (manager.perLevelItemCount < 1)
    throw AuthorError(where + ": perLevelItemCount " + std::to_string(manager.perLevelItemCount) +
                      " would ask for no vehicles; it must be at least 1");
  const std::size_t needed = TemplatesNeeded(manager);
  const auto& templates = manager.vehicleList_prefab;
  if (templates.size() < needed)
    throw AuthorError(where + ": levelCount " + std::to_string(manager.levelCount) + " needs " + std::to_string(needed) +
                      " templates in vehicleList_prefab, it has " + std::to_string(templates.size()));
  // The limit is on the model used, not on the list alone. 251 templates reach model 250 at most
  // and pass; 300 templates also pass as long as all levels together have no more than 250
  // entries.
  if (HighestModel(manager) > kLastNamedModel)
    throw AuthorError(where + ": the levels would use models beyond type249, which have no name; give " +
                      "vehicleList_prefab at most " + std::to_string(kLastNamedModel + 1) + " templates");
  // The shuffle may move any template into a level, so every one must be usable.
  for (std::size_t i = 0; i < templates.size(); ++i)
    if (!templates[i] || !templates[i]->GetComponent<Vehicle>())
      throw AuthorError(where + ": vehicleList_prefab[" + std::to_string(i) + "] is not a template with a Vehicle");
}

// Prints one line per level: each entry as model name, asset id and count, then the number of
// fillers. It reads _levelList, so it must run after CreateLevel has filled it.
void PrintCatalogue(const GameManager& manager, platform::AssetLibrary& assets) {
  const auto& levels = manager._levelList.levels;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::string line = "  level " + std::to_string(i) + ":";
    for (const Items_data& entry : levels[i].items)
      line += " " + Generic::ItemTypeName(entry.itemType) + " " + assets.IdOf(entry.itemPrefab.get()) + " x" +
              std::to_string(entry.itemTotalCount) + ";";
    line += " " + std::to_string(levels[i].fillerCount) + " fillers";
    if (!levels[i].lookalikeFillers) line += ", no lookalikes";
    std::printf("%s\n", line.c_str());
  }
}

// Rebuilds the maze picture from the objects in the scene instead of asking the generator for it,
// so it shows what was really placed. Walls and player are recognised by the template's name with
// "(Clone)" added, which means the step that generates the level must have run before.
void PrintGrid(const LevelGenerator& generator) {
  // Cells are 2 units apart and the grid is centred on the origin, so adding half the size moves
  // the first cell to 0. With width 10, x = -5 gives row 0, x = 1 gives row 3 and x = 5 gives row
  // 5, the last of 10 / 2 + 1 = 6 rows.
  const float w = static_cast<float>(generator.width) * 0.5f;
  const float h = static_cast<float>(generator.height) * 0.5f;
  // A negative size gives no rows or columns. Without this test, width -6 would give -2, which
  // turns into an enormous vector size in the cast below.
  const int rows = generator.width >= 0 ? generator.width / 2 + 1 : 0;
  const int columns = generator.height >= 0 ? generator.height / 2 + 1 : 0;
  std::vector<std::string> grid(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '.'));
  const auto mark = [&](const platform::Vector3& at, char symbol) {
    const long row = std::lround((at.x + w) / 2), column = std::lround((at.z + h) / 2);
    // An object outside the grid is not drawn, yet a wall there still counts in the total, since
    // the count is taken apart from the drawing.
    if (row >= 0 && row < rows && column >= 0 && column < columns)
      grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = symbol;
  };
  int walls = 0;
  const std::string wallName = generator.wall->name() + "(Clone)";
  for (platform::Transform* child : generator.transform().children())
    if (child->gameObject().name() == wallName) mark(child->position(), '#'), ++walls;
  std::string player = "no player: every cell is a wall";
  const std::string playerName = generator.player->name() + "(Clone)";
  // The player is looked for among the scene's root objects, the walls among the generator's
  // children. Marking the player last lets P replace a # on the same cell.
  for (platform::GameObject* root : generator.gameObject().scene().RootObjects())
    if (root->name() == playerName) mark(root->transform().position(), 'P'), player = "player at " + Describe(root->transform().position());
  std::printf("LevelGenerator %s: width %d, height %d: %d x %d cells, %d walls, %s\n",
              Describe(generator.gameObject()).c_str(), generator.width, generator.height, rows, columns, walls,
              player.c_str());
  std::printf("rows x = 0, 2, ... (drawn first), columns z = 0, 2, ...; wall #, player P, empty .\n");
  for (const std::string& row : grid) std::printf("%s\n", row.c_str());
}

}  // namespace

// The name is fixed, so a later run finds the journal that a stopped one left behind. It does not
// end in .json, and the walk over asset files in ContentCheck therefore passes it by.
std::filesystem::path AuthorTool::JournalOf(const std::filesystem::path& folder) {
  return folder / ".townspot-author.journal";
}

// Prints only when there was something to finish, so a normal run stays quiet.
void AuthorTool::FinishInterruptedEdit(const std::filesystem::path& folder) {
  if (WholeEdit::FinishInterrupted(JournalOf(folder)))
    std::printf("%s: finished an edit that an earlier run left half done\n", folder.c_str());
}

std::filesystem::path AuthorTool::ScenePath(const std::string& scene) const {
  // The overloads with an error code do not throw; a path that cannot be examined counts as no
  // file and the search goes on.
  std::error_code error;
  // A path that exists as given wins over a scene id. Otherwise "scenes/main" becomes
  // scenes/main.json inside the content folder.
  if (std::filesystem::is_regular_file(scene, error)) return scene;
  const std::filesystem::path byId = folder_ / (scene + ".json");
  if (std::filesystem::is_regular_file(byId, error)) return byId;
  throw AuthorError("no scene '" + scene + "': neither a file nor a scene id of " + folder_.string());
}

int AuthorTool::Check() const {
  const std::vector<std::string> problems = ContentCheck(folder_).Run();
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
  return static_cast<int>(problems.size());
}

// Creates an object of the type only to read its default field values from it. The id is checked
// by AssetFile before it is used to build the paths that are tested for existence.
void AuthorTool::NewAsset(const std::string& type, const std::string& id) const {
  const platform::TypeInfo* info = platform::TypeRegistry::Find(type);
  std::unique_ptr<platform::Object> made = info && info->create ? info->create() : nullptr;
  // One test covers three cases: an unknown type and a type that cannot be created both leave
  // `made` null, and a created object of another kind fails the cast.
  if (!dynamic_cast<platform::DataAsset*>(made.get()))
    throw AuthorError("no data asset type '" + type + "' (LevelData, SoundData, ScriptableObjectFormat, YourScriptableObject)");
  const std::filesystem::path file = AssetFile(id);
  // An id carries no file ending, so data/horn.wav and data/horn.json would both be @data/horn.
  // That is why an existing image or sound also blocks the new asset.
  for (const char* ending : {".json", ".png", ".wav", ".ogg"})
    if (std::filesystem::exists(folder_ / (id + ending)))
      throw AuthorError((folder_ / (id + ending)).string() + ": the asset @" + id + " exists already");
  Content content(folder_);
  const platform::Json document = {{"format", 1}, {"kind", "data"}, {"type", info->name},
                                   {"fields", ContentDocument::AuthoredFields(*made, content.assets())}};
  WholeEdit::Create(file, ContentDocument::TextOf(document));
  std::printf("wrote %s: a %s asset, @%s\n", file.c_str(), info->name.c_str(), id.c_str());
}

std::string AuthorTool::ExportCatalogue(const std::string& id) const {
  Content content(folder_);
  // ToJsonText gets no library as an argument; the folder's library is offered as a service until
  // the end of this scope.
  platform::ScopedService<platform::AssetLibrary> assets(content.assets());
  return LevelData::ToJsonText(LoadCatalogue(content, id).levelsList);
}

void AuthorTool::ImportCatalogue(const std::string& id, const std::string& text) const {
  // Must precede the loading of Content and document, as in EditSceneFile.
  FinishInterruptedEdit(folder_);
  Content content(folder_);
  platform::ScopedService<platform::AssetLibrary> assets(content.assets());
  LevelData& catalogue = LoadCatalogue(content, id);
  ContentDocument document(AssetFile(id));
  // If the text cannot be parsed, the exception leaves from here and the asset file is not
  // touched.
  catalogue.levelsList = LevelData::FromJsonText(text);
  document.SetAssetField(catalogue, "levelsList", content.assets());
  ContentDocument::SaveAll(JournalOf(folder_), {&document});
  // levelsList can be null after the import, which is reported as 0 levels.
  const std::size_t levels = catalogue.levelsList ? catalogue.levelsList->levels.size() : 0;
  std::printf("%s: %zu levels\n", document.path().c_str(), levels);
}

std::filesystem::path AuthorTool::AssetFile(const std::string& id) const {
  // Compares whole path parts, so "../x" and "data/./x" are refused while "data/a..b" is accepted.
  // An absolute id must be refused too, because joining it to folder_ would discard folder_
  // altogether.
  const std::filesystem::path relative(id);
  const bool inside = !id.empty() && relative.is_relative() &&
                      std::none_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".." || part == "."; });
  if (!inside) throw AuthorError("asset id '" + id + "' is not a path inside the content folder (like data/LevelData)");
  return folder_ / (id + ".json");
}

LevelData& AuthorTool::LoadCatalogue(Content& content, const std::string& id) const {
  // Called only for its check of the id; the path it returns is not needed.
  AssetFile(id);
  // The object belongs to the library of `content`, so the caller must keep that Content alive for
  // as long as it uses the returned reference.
  auto* catalogue = dynamic_cast<LevelData*>(content.assets().Load(id, typeid(LevelData)));
  if (!catalogue) throw AuthorError("@" + id + " is not a LevelData asset");
  return *catalogue;
}

void AuthorTool::RenameChild(const std::string& scene, const std::string& object) const {
  const std::filesystem::path file = ScenePath(scene);
  // Inside this class the plain name RenameChild means the method, so the component type needs the
  // leading :: to be found.
  EditSceneFile(folder_, file, [&](platform::Scene& loaded, ContentDocument& document, platform::AssetLibrary& assets) {
    ::RenameChild& renamer = ComponentOf<::RenameChild>(FindObject(loaded, object, file), file);
    RequireFileId(renamer.gameObject(), file);
    // All children are checked before any is renamed, because both their new names and the list of
    // paths are written to the file.
    for (platform::Transform* child : renamer.transform().children()) {
      RequireFileId(child->gameObject(), file);
      ComponentOf<NavigationPath>(child->gameObject(), file);  // every child is a path
    }
    renamer.RenameAndGetPaths();
    // Renaming changes only the live objects; each child's new name must be copied into the
    // document by hand, and so must the list of paths.
    for (platform::Transform* child : renamer.transform().children()) document.SetObjectName(child->gameObject());
    document.SetComponentField(renamer, "paths", assets);
    std::printf("%s: %s lists %zu paths\n", file.c_str(), Describe(renamer.gameObject()).c_str(), renamer.paths.size());
  });
}

void AuthorTool::GetChild(const std::string& scene, const std::string& object) const {
  const std::filesystem::path file = ScenePath(scene);
  EditSceneFile(folder_, file, [&](platform::Scene& loaded, ContentDocument& document, platform::AssetLibrary& assets) {
    NavigationPath& path = ComponentOf<NavigationPath>(FindObject(loaded, object, file), file);
    const std::size_t points = CollectPoints(path, document, assets);
    std::printf("%s: %s has %zu points\n", file.c_str(), Describe(path.gameObject()).c_str(), points);
  });
}

void AuthorTool::GetChildAll(const std::string& scene) const {
  const std::filesystem::path file = ScenePath(scene);
  EditSceneFile(folder_, file, [&](platform::Scene& loaded, ContentDocument& document, platform::AssetLibrary& assets) {
    const std::vector<NavigationPath*> paths = loaded.FindObjectsOfType<NavigationPath>(true);
    std::size_t points = 0;
    // One path or child without an id stops the whole command, so the file gets either all the new
    // lists or none.
    for (NavigationPath* path : paths) points += CollectPoints(*path, document, assets);
    std::printf("%s: %zu paths, %zu points\n", file.c_str(), paths.size(), points);
  });
}

void AuthorTool::CreateLevel(const std::string& scene, std::uint64_t seed) const {
  const std::filesystem::path file = ScenePath(scene);
  FinishInterruptedEdit(folder_);
  Content content(folder_);
  // Read before CreateLevel runs, so the document holds the file as it was and receives just the
  // two fields set below.
  ContentDocument sceneDocument(file);
  HeadlessScene running(content, file);
  const std::vector<GameManager*> managers = running.scene().FindObjectsOfType<GameManager>(true);
  if (managers.empty()) throw AuthorError(file.string() + ": the scene has no GameManager");
  // Only the first GameManager is used when a scene has several.
  GameManager& manager = *managers.front();
  CheckCanCreateLevels(manager, file);
  LevelData& catalogue = *manager._levelData;
  // The asset's id is what leads back to its file. A catalogue without one has no file to write
  // to.
  const std::string catalogueId = content.assets().IdOf(&catalogue);
  if (catalogueId.empty()) throw AuthorError(file.string() + ": _levelData is not an asset of " + folder_.string());
  ContentDocument catalogueDocument(folder_ / (catalogueId + ".json"));

  // Seeded after loading and checking, right before the draws, so equal content and an equal seed
  // start from the same point of the random sequence.
  platform::Random::Seed(seed);
  manager.CreateLevel();
  // CreateLevel shuffles the templates and fills both catalogues, so three fields in two files
  // change together.
  sceneDocument.SetComponentField(manager, "_levelList", content.assets());
  sceneDocument.SetComponentField(manager, "vehicleList_prefab", content.assets());
  catalogueDocument.SetAssetField(catalogue, "levelsList", content.assets());
  // Both documents go into one call and share one journal, so an interrupted run can be completed
  // for the pair and the scene does not stay at odds with its catalogue.
  ContentDocument::SaveAll(JournalOf(folder_), {&sceneDocument, &catalogueDocument});

  std::printf("%s: %zu levels (seed %llu)\n", file.c_str(), manager._levelList.levels.size(),
              static_cast<unsigned long long>(seed));
  PrintCatalogue(manager, content.assets());
  std::printf("wrote %s and %s\n", file.c_str(), catalogueDocument.path().c_str());
}

bool AuthorTool::StartMovement(const std::string& scene, const std::string& object, int seconds) const {
  const std::filesystem::path file = ScenePath(scene);
  // Loads the scene once more on its own, before HeadlessScene starts anything.
  CheckCanDrive(folder_, file, object);
  Content content(folder_);
  HeadlessScene running(content, file);
  Vehicle& vehicle = ComponentOf<Vehicle>(FindObject(running.scene(), object, file), file);
  const std::string who = file.string() + ": Vehicle " + Describe(vehicle.gameObject());
  // Must come before MoveToNext, so that the vehicle has had its start step when it is told to
  // drive.
  running.Step();  // the scene's start steps, as in play mode
  vehicle.agent->SetEnabled(true);  // the game enables the agent of every vehicle it drives
  vehicle.MoveToNext();
  // Copied once: every distance below is measured to this point, even if the destination object
  // moves later.
  const platform::Vector3 target = vehicle.destionation->transform().position();
  // Without a destination on the agent the vehicle would stand still for the whole run, so the
  // command stops here with the reason.
  if (!vehicle.agent->hasDestination())
    throw AuthorError(who + " cannot drive to " + Describe(*vehicle.destionation) +
                      ": the vehicle or its destination is off the navigation mesh");

  const auto remaining = [&] { return glm::distance(vehicle.transform().position(), target); };
  std::printf("Vehicle %s drives to %s at %s, %.2f m away\n", Describe(vehicle.gameObject()).c_str(),
              Describe(*vehicle.destionation).c_str(), Describe(target).c_str(), remaining());
  constexpr int kFramesPerSecond = 60;
  int arrivedFrame = -1;
  // Frames count from 1, so a status line appears after each full second: frames 60, 120 and so
  // on. With 0 seconds the loop does not run and the result is false.
  for (int frame = 1; frame <= seconds * kFramesPerSecond; ++frame) {
    running.Step();
    // Keeps the first frame within reach. The run still goes on to its end, and moving away again
    // afterwards does not undo the arrival.
    if (arrivedFrame < 0 && remaining() <= Vehicle::ReachDistance) arrivedFrame = frame;
    if (frame % kFramesPerSecond == 0)
      std::printf("  %d s: %s, %.2f m to go\n", frame / kFramesPerSecond, Describe(vehicle.transform().position()).c_str(),
                  remaining());
  }
  if (arrivedFrame >= 0)
    std::printf("arrived after %.2f s (within %.1f m)\n", arrivedFrame * HeadlessScene::FrameSeconds, Vehicle::ReachDistance);
  else
    std::printf("did not arrive within %d s (%.2f m to go)\n", seconds, remaining());
  return arrivedFrame >= 0;
}

void AuthorTool::GenerateLevel(std::uint64_t seed) const {
  Content content(folder_);
  // The scene is taken by its index in the list, and index 1 exists only when there are at least
  // two.
  if (content.sceneIds().size() < 2)
    throw AuthorError((folder_ / "content.json").string() + ": lists no scene 1 (the level generator scene)");
  const std::filesystem::path file = content.ScenePath(1);
  HeadlessScene running(content, file);
  LevelGenerator* generator = running.scene().FindObjectOfType<LevelGenerator>();
  if (!generator) throw AuthorError(file.string() + ": the scene has no active LevelGenerator");
  // PrintGrid dereferences both templates for their names, so this must hold before it is called.
  if (!generator->wall || !generator->player)
    throw AuthorError(file.string() + ": LevelGenerator " + Describe(generator->gameObject()) +
                      " needs both a wall and a player template");
  platform::Random::Seed(seed);
  // The generator builds its level in this first step; the seed has to be set before it and the
  // grid read after it.
  running.Step();
  std::printf("%s (seed %llu)\n", file.c_str(), static_cast<unsigned long long>(seed));
  PrintGrid(*generator);
}

}  // namespace app
