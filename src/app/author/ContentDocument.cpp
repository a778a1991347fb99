/*
 * Turns the live values of objects, components and assets back into the JSON of the file they came
 * from. An edit finds the description of its target in the held JSON, asks the type registry for
 * the field, and has the field write itself through a reference writer that knows the file's
 * notation. Edits change only the JSON in memory. SaveAll then renders the documents and hands
 * them to one WholeEdit, so nothing reaches the disk before its Commit.
 */
#include "app/author/ContentDocument.h"

#include <nlohmann/json.hpp>

#include "app/author/AuthorError.h"
#include "app/author/WholeEdit.h"
#include "platform/core/GameObject.h"

namespace app {
namespace {

// References as content files write them: "@id" for assets, "#id" for objects of
// the file, null for anything without a lasting identity.
class FileReferenceWriter : public platform::WriteContext {
 public:
  explicit FileReferenceWriter(platform::AssetLibrary& assets) : assets_(assets) {}
  platform::Json ReferenceTo(const platform::Object* object) override {
    if (!object) return nullptr;
    // Ids belong to objects, so a reference to a component is written as its game object.
    if (auto* component = dynamic_cast<const platform::Component*>(object)) object = &component->gameObject();
    // The asset id is tried first: an object that has both an asset id and a file id is written
    // with "@".
    if (std::string id = assets_.IdOf(object); !id.empty()) return "@" + id;
    if (auto* gameObject = dynamic_cast<const platform::GameObject*>(object); gameObject && !gameObject->fileId().empty())
      return "#" + gameObject->fileId();
    return nullptr;
  }

 private:
  platform::AssetLibrary& assets_;
};

// Reads a field from the live object through its type's field list, in the form a content file
// uses. An unregistered type and an unknown field end in the same error, because both leave the
// description null.
platform::Json CurrentValue(const platform::Object& owner, const std::string& field, platform::AssetLibrary& assets) {
  const platform::TypeInfo* info = platform::TypeRegistry::OfObject(owner);
  const platform::FieldInfo* described = info ? info->FindField(field) : nullptr;
  if (!described) throw AuthorError("no authored field '" + field + "'");
  FileReferenceWriter writer(assets);
  return described->write(info->selfOf(const_cast<platform::Object*>(&owner)), writer);
}

// Searches depth first in file order, so the first object with the id wins. An object without an
// id reads as "", which is why the caller must not search for an empty id.
platform::Json* FindById(platform::Json& objects, const std::string& fileId) {
  if (!objects.is_array()) return nullptr;
  for (platform::Json& object : objects) {
    if (!object.is_object()) continue;
    if (object.value("id", "") == fileId) return &object;
    // The key is tested first because operator[] on a mutable JSON object would add a null
    // "children" to the document.
    if (object.contains("children"))
      if (platform::Json* found = FindById(object["children"], fileId)) return found;
  }
  return nullptr;
}

}  // namespace

ContentDocument::ContentDocument(std::filesystem::path path)
    : path_(std::move(path)), json_(std::make_unique<platform::Json>(platform::AssetLibrary::ReadJsonFile(path_))) {}

ContentDocument::~ContentDocument() = default;

platform::Json& ContentDocument::ObjectDescription(const std::string& fileId) {
  // The checks come before the lookup: an empty id would match any object without one, and
  // operator[] with a key throws on JSON that is not an object.
  platform::Json* found = fileId.empty() || !json_->is_object() ? nullptr : FindById((*json_)["objects"], fileId);
  if (!found) throw AuthorError(path_.string() + ": no object with the id '" + fileId + "'");
  return *found;
}

// Finds a component by position, because two components of one type cannot be told apart by
// "type". The third component of the object, index 2, is entry 2 of "components". The type is
// compared as well, so a list that no longer lines up with the live object is refused when the
// types differ.
platform::Json& ContentDocument::ComponentDescription(const platform::Component& component) {
  const platform::GameObject& object = component.gameObject();
  platform::Json& description = ObjectDescription(object.fileId());
  // Components are created in file order, so the component's index is its place in the file.
  std::size_t index = 0;
  while (index < object.components().size() && object.components()[index].get() != &component) ++index;
  auto components = description.find("components");
  if (components == description.end() || !components->is_array() || index >= components->size() ||
      (*components)[index].value("type", "") != component.TypeName())
    throw AuthorError(path_.string() + ": object #" + object.fileId() + " has no " + component.TypeName() +
                      " in the file");
  return (*components)[index];
}

void ContentDocument::SetComponentField(const platform::Component& component, const std::string& field,
                                        platform::AssetLibrary& assets) {
  // Adds the key when the file left the field out; the component's other keys are not touched.
  ComponentDescription(component)[field] = CurrentValue(component, field, assets);
}

void ContentDocument::SetObjectName(const platform::GameObject& object) {
  platform::Json& description = ObjectDescription(object.fileId());
  // A missing "name" reads as the id. An object with id "car1", no "name" and the live name "car1"
  // therefore stays without the key.
  if (description.value("name", object.fileId()) != object.name()) description["name"] = object.name();
}

void ContentDocument::SetAssetField(const platform::Object& asset, const std::string& field,
                                    platform::AssetLibrary& assets) {
  // The kind and the "fields" object are checked before the write, so a scene file or a template
  // is not given data asset fields.
  if (!json_->is_object() || json_->value("kind", "") != "data" || !json_->contains("fields") || !(*json_)["fields"].is_object())
    throw AuthorError(path_.string() + ": not a data asset (expected {\"kind\": \"data\", \"fields\": {...}})");
  (*json_)["fields"][field] = CurrentValue(asset, field, assets);
}

// The generator's own layout (tools/make_content.py), so that an edit changes only the lines it means to.
std::string ContentDocument::Text() const { return TextOf(*json_); }

std::string ContentDocument::TextOf(const platform::Json& document) { return document.dump(1, ' ', false) + "\n"; }

// An owner whose type is not registered gives an empty object, not an error.
platform::Json ContentDocument::AuthoredFields(const platform::Object& owner, platform::AssetLibrary& assets) {
  platform::Json fields = platform::Json::object();
  if (const platform::TypeInfo* info = platform::TypeRegistry::OfObject(owner))
    for (const platform::FieldInfo& field : info->fields) fields[field.name] = CurrentValue(owner, field.name, assets);
  return fields;
}

void ContentDocument::SaveAll(const std::filesystem::path& journal, std::initializer_list<const ContentDocument*> documents) {
  WholeEdit edit(journal);
  // The text is rendered here, so changes made to a document after this point are not part of the
  // edit.
  for (const ContentDocument* document : documents) edit.Replace(document->path_, document->Text());
  edit.Commit();
}

}  // namespace app
