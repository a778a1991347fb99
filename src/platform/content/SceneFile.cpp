/*
 * Turns JSON object descriptions into objects of a scene and back again. Building takes two
 * passes: CreateObject makes the whole tree with its components and remembers the ids, then
 * ReadComponentFields fills the components, so a field may refer to an object that comes later in
 * the file. One BuildContext runs through both passes, holding the ids and the current place for
 * messages. Writing has two passes for the same reason: AssignIds covers all the roots before
 * Describe writes the first reference.
 */
#include "platform/content/SceneFile.h"

#include <fstream>
#include <map>
#include <set>

#include "platform/content/FieldCodec.h"

namespace platform {
namespace {

// CreateObject deals with these keys itself and ReadComponentFields skips them, so a component
// field with one of these names could not be read from a file.
const std::set<std::string> kReservedComponentKeys = {"type", "enabled"};
const std::set<std::string, std::less<>> kObjectKeys = {"id",    "name",       "tag",     "active",  "position",
                                                        "rotation", "scale", "components", "children"};

// Names where in the file a value is being read, for error messages.
class BuildContext : public ReadContext {
 public:
  BuildContext(std::string file, AssetLibrary& assets) : file_(std::move(file)), assets_(assets) {}

  GameObject* FindObject(std::string_view id) override {
    auto it = byId_.find(std::string(id));
    return it == byId_.end() ? nullptr : it->second;
  }
  Object* LoadAsset(std::string_view id, std::type_index kind) override {
    try {
      return assets_.Load(id, kind);
    } catch (const ContentError& error) {
      // Puts the place of the reference in front of the asset's own message, so the author sees
      // both the file that refers and the asset that failed.
      Fail(error.what());
    }
  }
  std::string Where() const override {
    std::string where = file_;
    if (!objectName_.empty() || !objectId_.empty()) {
      where += ": object '" + objectName_ + "'";
      if (!objectId_.empty()) where += " (#" + objectId_ + ")";
    }
    if (!component_.empty()) where += ": component '" + component_ + "'";
    if (!field_.empty()) where += ": field '" + field_ + "'";
    return where;
  }

  // Moving to another object clears the component and field; otherwise a message would still name
  // those of the object before.
  void At(const std::string& name, const std::string& id) {
    objectName_ = name;
    objectId_ = id;
    component_.clear();
    field_.clear();
  }
  void AtComponent(const std::string& type) {
    component_ = type;
    field_.clear();
  }
  void AtField(const std::string& field) { field_ = field; }
  void Remember(const std::string& id, GameObject& object) {
    // emplace leaves the first entry in place when the id is taken, so its result is what reveals
    // a duplicate.
    if (!byId_.emplace(id, &object).second) Fail("the id #" + id + " is used twice in this file");
  }

 private:
  std::string file_;
  AssetLibrary& assets_;
  std::map<std::string, GameObject*> byId_;
  std::string objectName_, objectId_, component_, field_;
};

// `description` points into the JSON handed to Build, which must stay alive and unchanged until
// the second pass is over.
struct MadeObject {
  GameObject* object;
  const Json* description;
};

std::string OptionalText(const Json& description, const char* key, const std::string& fallback, BuildContext& context) {
  auto it = description.find(key);
  if (it == description.end()) return fallback;
  if (!it->is_string()) {
    context.AtField(key);
    context.Fail("expected a text, found " + codec_detail::Excerpt(*it));
  }
  return it->get<std::string>();
}

// An absent key leaves `out` alone, so the caller's starting value is the default. Besides the
// pose it reads the "active" and "enabled" flags.
template <class T>
void ReadPose(const Json& description, const char* key, T& out, BuildContext& context) {
  auto it = description.find(key);
  if (it == description.end()) return;
  context.AtField(key);
  Codec<T>::Read(out, *it, context);
  context.AtField("");
}

// Calls itself for the children and fills `made` as it goes. Component fields are left unread
// here, since the ids they refer to may not be known yet.
void CreateObject(const Json& description, Scene& scene, Transform* parent, BuildContext& context,
                  std::vector<MadeObject>& made) {
  if (!description.is_object())
    context.Fail("expected an object description, found " + codec_detail::Excerpt(description));
  const std::string id = OptionalText(description, "id", "", context);
  const std::string name = OptionalText(description, "name", id.empty() ? "GameObject" : id, context);
  context.At(name, id);
  for (const auto& [key, ignored] : description.items())
    if (!kObjectKeys.count(key)) context.Fail("unknown key \"" + key.substr(0, 60) + "\"");
  GameObject& object = scene.CreateGameObject(name, parent);
  if (!id.empty()) {
    object.SetFileId(id);
    context.Remember(id, object);
  }
  object.SetTag(OptionalText(description, "tag", "Untagged", context));
  bool active = true;
  ReadPose(description, "active", active, context);
  // These starting values are the ones Describe leaves out when writing. Change both together, or
  // an omitted key would read back as a different pose.
  Vector3 position(0), scale(1);
  Quaternion rotation(1, 0, 0, 0);
  ReadPose(description, "position", position, context);
  ReadPose(description, "rotation", rotation, context);
  ReadPose(description, "scale", scale, context);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalRotation(rotation);
  object.transform().SetLocalScale(scale);

  if (auto components = description.find("components"); components != description.end()) {
    if (!components->is_array()) context.Fail("\"components\" must be a list");
    for (const Json& component : *components) {
      if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
        context.Fail("a component needs a \"type\" text, found " + codec_detail::Excerpt(component));
      const std::string type = component["type"].get<std::string>();
      context.AtComponent(type);
      const TypeInfo* info = TypeRegistry::Find(type);
      if (!info || !info->create) context.Fail("unknown component type");
      bool enabled = true;
      ReadPose(component, "enabled", enabled, context);
      std::unique_ptr<Object> created = info->create();
      auto* typed = dynamic_cast<Component*>(created.get());
      // `created` still owns the object at this point, so a failure here deletes it. It is
      // released only after the cast has succeeded, and then passes to the scene object.
      if (!typed) context.Fail("not a component type");
      created.release();
      object.AddComponent(std::unique_ptr<Component>(typed));
      typed->SetEnabled(enabled);
    }
  }
  // A parent is recorded before its children, and Build relies on this to find each root.
  made.push_back({&object, &description});
  if (auto children = description.find("children"); children != description.end()) {
    if (!children->is_array()) context.Fail("\"children\" must be a list");
    for (const Json& child : *children) CreateObject(child, scene, &object.transform(), context, made);
  }
  if (!active) object.SetActive(false);
}

void ReadComponentFields(const MadeObject& made, BuildContext& context) {
  context.At(made.object->name(), made.object->fileId());
  auto components = made.description->find("components");
  if (components == made.description->end()) return;
  std::size_t index = 0;
  for (const Json& description : *components) {
    // Pairs descriptions and components by position. This holds only while the object has exactly
    // the components CreateObject added, in the same order; one inserted in between would receive
    // the fields of its neighbour.
    Component& component = *made.object->components()[index++];
    const TypeInfo* info = TypeRegistry::OfObject(component);
    context.AtComponent(info->name);
    void* self = info->selfOf(&component);
    for (const auto& [key, value] : description.items()) {
      if (kReservedComponentKeys.count(key)) continue;
      context.AtField(key);
      const FieldInfo* field = info->FindField(key);
      if (!field) context.Fail("no such field on " + info->name);
      field->read(self, value, context);
    }
  }
}

// Writes references as "#id" for objects being written and "@id" for assets.
class DescriptionWriter : public WriteContext {
 public:
  explicit DescriptionWriter(AssetLibrary& assets) : assets_(assets) {}

  // An object keeps its file id if no earlier one has taken it. If two objects carry "door", the
  // first keeps it and the second becomes "o1"; an "o1" already in use is passed over for "o2".
  void AssignIds(GameObject& object) {
    std::string id = object.fileId();
    while (id.empty() || usedIds_.count(id)) id = "o" + std::to_string(nextId_++);
    usedIds_.insert(id);
    ids_[&object] = id;
    for (Transform* child : object.transform().children()) AssignIds(child->gameObject());
  }
  Json ReferenceTo(const Object* object) override {
    if (!object) return nullptr;
    // A component is written as the id of its object, the form in which Codec::Read expects it.
    if (auto* component = dynamic_cast<const Component*>(object)) object = &component->gameObject();
    if (auto it = ids_.find(object); it != ids_.end()) return "#" + it->second;
    const std::string assetId = assets_.IdOf(object);
    if (!assetId.empty()) return "@" + assetId;
    return nullptr;
  }
  // AssignIds must have visited the object first, because ids_.at throws for an unknown one.
  Json Describe(GameObject& object) {
    Json out = Json::object();
    out["id"] = ids_.at(&object);
    out["name"] = object.name();
    if (object.tag() != "Untagged") out["tag"] = object.tag();
    if (!object.activeSelf()) out["active"] = false;
    const Transform& t = object.transform();
    if (t.localPosition() != Vector3(0)) out["position"] = Codec<Vector3>::Write(t.localPosition(), *this);
    if (t.localRotation() != Quaternion(1, 0, 0, 0))
      out["rotation"] = Codec<Quaternion>::Write(t.localRotation(), *this);
    if (t.localScale() != Vector3(1)) out["scale"] = Codec<Vector3>::Write(t.localScale(), *this);
    Json components = Json::array();
    for (const auto& component : object.components()) {
      const TypeInfo* info = TypeRegistry::OfObject(*component);
      // A component of an unregistered type has no name or field list to write, so it is left out.
      if (!info) continue;
      Json description = Json::object();
      description["type"] = info->name;
      if (!component->enabled()) description["enabled"] = false;
      void* self = info->selfOf(component.get());
      for (const FieldInfo& field : info->fields) description[field.name] = field.write(self, *this);
      components.push_back(std::move(description));
    }
    if (!components.empty()) out["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : object.transform().children()) children.push_back(Describe(child->gameObject()));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
  }

 private:
  AssetLibrary& assets_;
  std::map<const Object*, std::string> ids_;
  std::set<std::string> usedIds_;
  int nextId_ = 1;
};

}  // namespace

std::vector<GameObject*> SceneFile::Build(const Json& objects, Scene& scene, const std::string& fileName,
                                          AssetLibrary& assets, Transform* parent) {
  BuildContext context(fileName, assets);
  if (!objects.is_array()) context.Fail("\"objects\" must be a list of object descriptions");
  Scene::Building building(scene);
  std::vector<MadeObject> made;
  std::vector<GameObject*> roots;
  for (const Json& description : objects) {
    // Remembers where this root will land. If the first root has two children, they fill entries 0
    // to 2 and the second root is found at 3.
    const std::size_t first = made.size();
    CreateObject(description, scene, parent, context, made);
    roots.push_back(made[first].object);
  }
  for (const MadeObject& object : made) ReadComponentFields(object, context);
  // Reached only when both passes have ended without an exception.
  building.Commit();
  return roots;
}

void SceneFile::LoadScene(const std::filesystem::path& path, Scene& scene, AssetLibrary& assets) {
  BuildScene(ReadSceneDocument(path), scene, path.string(), assets);
}

Json SceneFile::ReadSceneDocument(const std::filesystem::path& path) {
  Json document = AssetLibrary::ReadJsonFile(path);
  const auto kind = document.is_object() ? document.find("kind") : document.end();
  // The order of the tests matters: `kind` may be dereferenced only once the document is known to
  // be an object that has the key.
  if (!document.is_object() || kind == document.end() || *kind != "scene" || !document.contains("objects"))
    throw ContentError(path.string() + ": not a scene file (expected {\"kind\": \"scene\", \"objects\": [...]})");
  for (const auto& [key, value] : document.items()) {
    if (key != "kind" && key != "format" && key != "name" && key != "objects")
      throw ContentError(path.string() + ": unknown key \"" + key.substr(0, 60) + "\"");
  }
  if (document.contains("name") && !document["name"].is_string())
    throw ContentError(path.string() + ": field 'name': expected a text, found " + codec_detail::Excerpt(document["name"]));
  return document;
}

// The document must have "objects", as ReadSceneDocument ensures, because indexing a const Json
// with a missing key is undefined.
void SceneFile::BuildScene(const Json& document, Scene& scene, const std::string& fileName, AssetLibrary& assets) {
  if (document.contains("name") && document["name"].is_string()) scene.SetName(document["name"].get<std::string>());
  Build(document["objects"], scene, fileName, assets);
}

Json SceneFile::Write(const std::vector<GameObject*>& roots, AssetLibrary& assets) {
  DescriptionWriter writer(assets);
  for (GameObject* root : roots) writer.AssignIds(*root);
  Json objects = Json::array();
  for (GameObject* root : roots) objects.push_back(writer.Describe(*root));
  return objects;
}

}  // namespace platform
