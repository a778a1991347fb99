/*
 * Loads everything in a content folder the way the game would and collects one message per
 * problem. Run looks for a leftover journal, then checks the listed scenes, then the remaining
 * JSON files. Since a read stops at its first error, scenes and templates are held as JSON in
 * memory, the value named by the error is taken out, and the read is repeated up to a limit; data
 * assets are retried field by field. This relies on the wording of the loader's messages, which
 * LeaveOut picks apart. Rules about game data are tested only on a scene or template that loaded
 * at the first attempt.
 */
#include "app/author/ContentCheck.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "app/author/AuthorTool.h"
#include "app/content/Content.h"
#include "catalogue/EnumClass.h"
#include "catalogue/LevelData.h"
#include "level/GameManager.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "level/Vehicle.h"
#include "platform/content/SceneFile.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace app {
namespace {

std::string Describe(const platform::GameObject& object) {
  return "'" + object.name() + "'" + (object.fileId().empty() ? "" : " (#" + object.fileId() + ")");
}

// Takes the text up to the next quote after `prefix` at the start of `text`.
bool TakeQuoted(std::string_view& text, std::string_view prefix, std::string& out) {
  // From ": component 'Vehicle': field 'rb': bad" and the prefix ": component '", `out` becomes
  // Vehicle and `text` keeps ": field 'rb': bad", ready for the next call. If the prefix does not
  // match, `text` stays as it was, so another prefix can be tried.
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  const std::size_t end = text.find('\'');
  if (end == std::string_view::npos) return false;
  out = std::string(text.substr(0, end));
  text.remove_prefix(end + 1);
  return true;
}

// Leaves out of `objects` the value that `problem` names ("FILE: object 'N' (#id):
// component 'T': field 'f': ..."), so that the next read gets past it. Returns
// false when the problem names nothing that can be left out.
bool LeaveOut(platform::Json& objects, const std::string& file, const std::string& problem) {
  // Every call that returns true has removed something, so repeated reads work on an ever smaller
  // document. The file on disk is not changed.
  if (!objects.is_array()) return false;
  for (auto object = objects.begin(); object != objects.end(); ++object) {
    if (!object->is_object()) continue;
    const std::string id = object->value("id", "");
    // The name must be the one that appears in the message: an object without a name goes by its
    // id, and one with neither by "GameObject".
    const std::string name = object->value("name", id.empty() ? std::string("GameObject") : id);
    const std::string prefix = file + ": object '" + name + "'" + (id.empty() ? "" : " (#" + id + ")");
    // The ": " after the prefix matters. For an object 'car' without id, the prefix also begins a
    // message about 'car' (#c2), but there " (" follows, so the wrong object is not taken.
    if (problem.compare(0, prefix.size(), prefix) == 0 && problem.compare(prefix.size(), 2, ": ") == 0) {
      std::string_view rest = std::string_view(problem).substr(prefix.size());
      std::string type, field;
      if (TakeQuoted(rest, ": component '", type)) {
        auto components = object->find("components");
        // The message names a component that cannot be found here, so the search ends with false
        // and the caller stops retrying.
        if (components == object->end() || !components->is_array()) break;
        for (auto component = components->begin(); component != components->end(); ++component) {
          if (!component->is_object() || component->value("type", "") != type) continue;
          // Removes as little as possible: the field if the message names one that is present,
          // otherwise the whole component.
          if (TakeQuoted(rest, ": field '", field) && component->contains(field))
            component->erase(field);
          else
            components->erase(component);
          // Erasing invalidates the iterators, so the function must return at once instead of
          // continuing the loop.
          return true;
        }
        break;
      }
      if (TakeQuoted(rest, ": field '", field) && object->contains(field)) {
        object->erase(field);
        return true;
      }
      // The problem lies neither in a component nor in a present field, so the object goes as a
      // whole, along with its children.
      objects.erase(object);
      return true;
    }
    // Children have the same layout as the top level, so the same search runs on them, to any
    // depth.
    if (auto children = object->find("children"); children != object->end() && LeaveOut(*children, file, problem))
      return true;
  }
  return false;
}

// Reads one field of a data asset as the asset library does: references to assets only.
class FieldReader : public platform::ReadContext {
 public:
  FieldReader(std::string where, platform::AssetLibrary& assets) : where_(std::move(where)), assets_(assets) {}
  // A data asset stands outside any scene, so there is no object an id could refer to.
  platform::GameObject* FindObject(std::string_view) override { return nullptr; }
  platform::Object* LoadAsset(std::string_view id, std::type_index kind) override {
    try {
      return assets_.Load(id, kind);
    } catch (const platform::ContentError& error) {
      // Reports the error again through Fail, which puts it in the context given by Where. Fail
      // must not return, since no value follows it.
      Fail(error.what());
    }
  }
  std::string Where() const override { return where_; }

 private:
  std::string where_;
  platform::AssetLibrary& assets_;
};

// References as "@id", to compare two catalogues by what they name.
class AssetIdWriter : public platform::WriteContext {
 public:
  explicit AssetIdWriter(platform::AssetLibrary& assets) : assets_(assets) {}
  platform::Json ReferenceTo(const platform::Object* object) override {
    if (!object) return nullptr;
    // A reference to a component is written as its game object, because the id is looked up for
    // that object. Two references to different components of one template therefore compare equal.
    if (auto* component = dynamic_cast<const platform::Component*>(object)) object = &component->gameObject();
    const std::string id = assets_.IdOf(object);
    // An object without an asset id is written as null, the same as an empty reference.
    return id.empty() ? platform::Json(nullptr) : platform::Json("@" + id);
  }

 private:
  platform::AssetLibrary& assets_;
};

// Writes one field to JSON through the type registry. The field name must be a registered one,
// because the result of FindField is used without a test.
platform::Json FieldValue(const platform::Object& owner, const char* field, platform::AssetLibrary& assets) {
  const platform::TypeInfo* info = platform::TypeRegistry::OfObject(owner);
  AssetIdWriter writer(assets);
  return info->FindField(field)->write(info->selfOf(const_cast<platform::Object*>(&owner)), writer);
}

}  // namespace

std::vector<std::string> ContentCheck::Run() {
  // Lets Run be called again on the same object without repeating old messages.
  problems_.clear();
  if (std::filesystem::exists(AuthorTool::JournalOf(folder_)))
    Report(AuthorTool::JournalOf(folder_).string() +
           ": an edit was stopped before it replaced all its files; any editing command finishes it");
  std::vector<std::string> sceneIds;
  try {
    // If the scene list cannot be read, it stays empty and no scene is checked, but the asset
    // files still are.
    sceneIds = Content(folder_).sceneIds();
  } catch (const platform::ContentError& error) {
    Report(error.what());
  }
  // The position in the list is also the scene's build index.
  for (std::size_t i = 0; i < sceneIds.size(); ++i)
    CheckScene(static_cast<int>(i), folder_ / (sceneIds[i] + ".json"));
  CheckAssetFiles();
  return problems_;
}

void ContentCheck::CheckScene(int buildIndex, const std::filesystem::path& file) {
  platform::Json document;
  try {
    // Read once, outside the loop, because LeaveOut edits this copy and each further attempt must
    // see those edits.
    document = platform::SceneFile::ReadSceneDocument(file);
  } catch (const platform::ContentError& error) {
    return Report(error.what());
  }
  for (int problems = 0; problems < MaxProblemsPerFile; ++problems) {
    // A fresh library each time: a failed read may have left a half-read asset behind.
    Content content(folder_);
    platform::Scene scene("check", buildIndex, true);  // dormant: loads without running hooks
    try {
      platform::SceneFile::BuildScene(document, scene, file.string(), content.assets());
    } catch (const platform::ContentError& error) {
      Report(error.what());
      // If nothing could be left out, the next attempt would fail with the same message, so the
      // check of this file ends.
      if (!LeaveOut(document["objects"], file.string(), error.what())) return;
      continue;
    }
    // With values left out, the defaults in their place would only give false alarms.
    if (problems > 0) return;
    // Reached only when the first attempt succeeded. Inactive managers are included.
    for (const GameManager* manager : scene.FindObjectsOfType<GameManager>(true))
      CheckGameManager(*manager, file.string() + ": GameManager " + Describe(manager->gameObject()), scene,
                       content.assets());
    return;
  }
}

void ContentCheck::CheckAssetFiles() {
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(folder_, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    // content.json is the folder's own list, which Run has already read, and not an asset.
    if (entry->path().extension() != ".json" || entry->path().filename() == "content.json") continue;
    const auto relative = entry->path().lexically_relative(folder_);
    // Files below scenes are covered by CheckScene, which goes by the scene list.
    if (relative.begin()->string() == "scenes") continue;
    std::string id = relative.string();
    // Cuts the 5 characters of ".json": data/LevelData.json becomes the id data/LevelData.
    id.resize(id.size() - 5);
    try {
      const platform::Json document = platform::AssetLibrary::ReadJsonFile(entry->path());
      // JSON without a "kind" is not taken for an asset and is passed over without a message.
      if (!document.is_object() || !document.contains("kind")) continue;
      if (document["kind"] == "template") CheckTemplateFile(entry->path());
      else CheckAssetFile(id, entry->path(), document);
    } catch (const platform::ContentError& problem) {
      Report(problem.what());
    }
  }
}

void ContentCheck::CheckTemplateFile(const std::filesystem::path& file) {
  // A template file holds a single object. Wrapping it in an array gives it the shape of a scene's
  // object list, so Build and LeaveOut work on it unchanged.
  platform::Json objects = platform::Json::array({platform::AssetLibrary::ReadJsonFile(file).value("object", platform::Json())});
  for (int problems = 0; problems < MaxProblemsPerFile; ++problems) {
    // Library and scene are new for every attempt, so nothing half built by a failed one is met
    // again.
    Content content(folder_);
    platform::Scene scratch("check", -1, true);
    try {
      const std::vector<platform::GameObject*> roots = platform::SceneFile::Build(objects, scratch, file.string(), content.assets());
      // Once a value has been left out, a missing part may be the result of that, so the parts are
      // checked on the first attempt only.
      if (problems == 0) CheckVehicleParts(*roots.front(), file.string());
      return;
    } catch (const platform::ContentError& error) {
      Report(error.what());
      if (!LeaveOut(objects, file.string(), error.what())) return;
    }
  }
}

void ContentCheck::CheckAssetFile(const std::string& id, const std::filesystem::path& file, const platform::Json& document) {
  try {
    // A successful load means there is nothing to report; the rest of the method only searches for
    // further problems after a failure.
    Content(folder_).assets().Load(id, typeid(void));
    return;
  } catch (const platform::ContentError& error) {
    Report(error.what());
    // Only a data asset with an object of fields can be taken apart; for other kinds the first
    // message is all there is.
    if (document["kind"] != "data" || !document.contains("fields") || !document["fields"].is_object()) return;
    // Each field alone, for the problems that the first one hid.
    int problems = 1;
    // The count starts at 1 for the message already reported. With a limit of 3, two more are
    // reported, then 3 < 3 fails. Repeats of the first message are sorted out before the count
    // goes up.
    for (const auto& [key, value] : document["fields"].items()) {
      const std::string found = FieldProblem(file, document.value("type", ""), key, value);
      if (!found.empty() && found != error.what() && problems++ < MaxProblemsPerFile) Report(found);
    }
  }
}

std::string ContentCheck::FieldProblem(const std::filesystem::path& file, const std::string& type, const std::string& key,
                                       const platform::Json& value) const {
  const platform::TypeInfo* info = platform::TypeRegistry::Find(type);
  std::unique_ptr<platform::Object> asset = info && info->create ? info->create() : nullptr;
  // An unknown type gives no text here, because the failed load has been reported by the caller
  // already.
  if (!asset) return "";
  // Each field gets its own library and a new object, so a failure in one field cannot affect the
  // next.
  Content content(folder_);
  FieldReader context(file.string() + ": field '" + key + "'", content.assets());
  try {
    const platform::FieldInfo* field = info->FindField(key);
    // Fail throws, so `field` is not null on the line after it.
    if (!field) context.Fail("no such field on " + info->name);
    field->read(info->selfOf(asset.get()), value, context);
  } catch (const platform::ContentError& error) {
    return error.what();
  }
  return "";
}

void ContentCheck::CheckGameManager(const GameManager& manager, const std::string& where, platform::Scene& scene,
                                    platform::AssetLibrary& assets) {
  for (std::size_t i = 0; i < manager.vehicleList_prefab.size(); ++i)
    CheckIsVehicle(manager.vehicleList_prefab[i].get(), where + ": vehicleList_prefab[" + std::to_string(i) + "]");
  CheckLevels(manager, where);
  CheckCatalogueAgrees(manager, where, assets);
  const RenameChild* roads = scene.FindObjectOfType<RenameChild>(true);
  // all_of is true for an empty list, so emptiness needs its own test. Each path must exist and
  // its first point must be set; later points are not looked at.
  const bool roadsUsable = roads && !roads->paths.empty() && std::all_of(roads->paths.begin(), roads->paths.end(), [](const auto& path) {
    return path && !path->pathPoints.empty() && path->pathPoints.front();
  });
  if (!roadsUsable)
    Report(where + ": the scene has no RenameChild whose paths all have points: no traffic can be spawned");
}

void ContentCheck::CheckIsVehicle(const platform::GameObject* vehicle, const std::string& where) {
  if (!vehicle) return Report(where + ": names no template");
  if (!vehicle->GetComponent<Vehicle>()) Report(where + ": template " + Describe(*vehicle) + " has no Vehicle");
}

void ContentCheck::CheckVehicleParts(const platform::GameObject& vehicle, const std::string& where) {
  const Vehicle* driver = vehicle.GetComponent<Vehicle>();
  // A template without a Vehicle is no error in itself, as not every template is a car. Where a
  // vehicle is required, CheckIsVehicle reports it.
  if (!driver) return;
  const std::string who = where + ": template " + Describe(vehicle);
  if (!vehicle.GetComponent<platform::BoxCollider>()) Report(who + " has no BoxCollider: a tap cannot hit it");
  if (!vehicle.GetComponent<platform::Rigidbody>()) Report(who + " has no Rigidbody");
  if (!vehicle.GetComponent<platform::NavMeshAgent>()) Report(who + " has no NavMeshAgent: it cannot drive");
  // These fields are tested apart from the components above: a NavMeshAgent may be present on the
  // object while the field meant to point to it is empty.
  if (!driver->agent) Report(who + ": Vehicle field 'agent' names no NavMeshAgent: it cannot drive");
  if (!driver->rb) Report(who + ": Vehicle field 'rb' names no Rigidbody");
  if (!driver->box_collider) Report(who + ": Vehicle field 'box_collider' names no BoxCollider");
  if (!driver->vehicleImage) Report(who + ": Vehicle field 'vehicleImage' names no icon");
}

void ContentCheck::CheckLevels(const GameManager& manager, const std::string& where) {
  const auto& levels = manager._levelList.levels;
  if (levels.empty()) Report(where + ": field '_levelList' has no levels: there is nothing to play");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string level = where + ": field '_levelList': level " + std::to_string(i);
    std::set<Generic::EnumClass::ItemType> models;
    std::set<const platform::GameObject*> templates;
    // Summed in 64 bits, so that large counts in several entries do not overflow.
    std::int64_t required = 0;
    for (std::size_t j = 0; j < levels[i].items.size(); ++j) {
      const Items_data& entry = levels[i].items[j];
      const std::string at = level + ", entry " + std::to_string(j);
      // An entry with model none is not put into the set, so several of them are each reported for
      // this and not as duplicates.
      if (entry.itemType == Generic::EnumClass::ItemType::none)
        Report(at + ": model none is the filler traffic's; a wanted entry needs a model");
      else if (!models.insert(entry.itemType).second)
        Report(at + ": model " + Generic::ItemTypeName(entry.itemType) + " twice in the level");
      // The branches exclude each other: a template used twice is reported as a repeat and its
      // Vehicle is tested only the first time.
      if (!entry.itemPrefab) Report(at + ": itemPrefab names no template");
      else if (!templates.insert(entry.itemPrefab.get()).second)
        Report(at + ": template " + Describe(*entry.itemPrefab) + " twice in the level");
      else
        CheckIsVehicle(entry.itemPrefab.get(), at + ": itemPrefab");
      if (!entry.itemImage) Report(at + ": itemImage names no icon");
      if (entry.itemTotalCount < 1)
        Report(at + ": itemTotalCount " + std::to_string(entry.itemTotalCount) + " asks for nothing; at least 1");
      // Negative counts add nothing, so they cannot hide an excess elsewhere: 3, -2 and 4 make 7,
      // not 5. A level that needs exactly totalVehicleCount vehicles passes.
      required += std::max(entry.itemTotalCount, 0);
    }
    if (required > manager.totalVehicleCount)
      Report(level + " asks for " + std::to_string(required) + " vehicles, more than the " +
             std::to_string(manager.totalVehicleCount) + " of the traffic (totalVehicleCount)");
  }
}

void ContentCheck::CheckCatalogueAgrees(const GameManager& manager, const std::string& where,
                                        platform::AssetLibrary& assets) {
  if (!manager._levelData) return Report(where + ": field '_levelData' names no catalogue asset");
  // Both catalogues are turned into JSON with assets written as ids, so they are equal when they
  // hold the same values and name the same assets.
  const platform::Json inScene = FieldValue(manager, "_levelList", assets);
  const platform::Json inAsset = FieldValue(*manager._levelData, "levelsList", assets);
  if (inScene == inAsset) return;
  const std::string asset = "@" + assets.IdOf(manager._levelData.get());
  const platform::Json& sceneLevels = inScene["levels"];
  // If the asset has no levelsList its JSON is null, and an empty array stands in for it. The
  // message then says from level 0 on, against 0 levels.
  const platform::Json assetLevels = inAsset.is_object() ? inAsset["levels"] : platform::Json::array();
  // Counts the equal levels at the start, which is also the index of the first difference. Levels
  // A, B, C against A, B, D give 2, and so do A, B against A, B, C, where the shorter list ends.
  std::size_t level = 0;
  while (level < sceneLevels.size() && level < assetLevels.size() && sceneLevels[level] == assetLevels[level]) ++level;
  Report(where + ": field '_levelList' disagrees with " + asset + "'s levelsList from level " + std::to_string(level) +
         " on (" + std::to_string(sceneLevels.size()) + " levels against " + std::to_string(assetLevels.size()) +
         "); run create-level, or make one the copy of the other");
}

}  // namespace app
