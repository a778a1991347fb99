#include "app/author/ContentDocument.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

#include "app/author/AuthorError.h"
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
    if (auto* component = dynamic_cast<const platform::Component*>(object)) object = &component->gameObject();
    if (std::string id = assets_.IdOf(object); !id.empty()) return "@" + id;
    if (auto* gameObject = dynamic_cast<const platform::GameObject*>(object); gameObject && !gameObject->fileId().empty())
      return "#" + gameObject->fileId();
    return nullptr;
  }

 private:
  platform::AssetLibrary& assets_;
};

platform::Json CurrentValue(const platform::Object& owner, const std::string& field, platform::AssetLibrary& assets) {
  const platform::TypeInfo* info = platform::TypeRegistry::OfObject(owner);
  const platform::FieldInfo* described = info ? info->FindField(field) : nullptr;
  if (!described) throw AuthorError("no authored field '" + field + "'");
  FileReferenceWriter writer(assets);
  return described->write(info->selfOf(const_cast<platform::Object*>(&owner)), writer);
}

platform::Json* FindById(platform::Json& objects, const std::string& fileId) {
  if (!objects.is_array()) return nullptr;
  for (platform::Json& object : objects) {
    if (!object.is_object()) continue;
    if (object.value("id", "") == fileId) return &object;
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
  platform::Json* found = fileId.empty() || !json_->is_object() ? nullptr : FindById((*json_)["objects"], fileId);
  if (!found) throw AuthorError(path_.string() + ": no object with the id '" + fileId + "'");
  return *found;
}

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
  ComponentDescription(component)[field] = CurrentValue(component, field, assets);
}

void ContentDocument::SetObjectName(const platform::GameObject& object) {
  platform::Json& description = ObjectDescription(object.fileId());
  if (description.value("name", object.fileId()) != object.name()) description["name"] = object.name();
}

void ContentDocument::SetAssetField(const platform::Object& asset, const std::string& field,
                                    platform::AssetLibrary& assets) {
  if (!json_->is_object() || json_->value("kind", "") != "data" || !json_->contains("fields") || !(*json_)["fields"].is_object())
    throw AuthorError(path_.string() + ": not a data asset (expected {\"kind\": \"data\", \"fields\": {...}})");
  (*json_)["fields"][field] = CurrentValue(asset, field, assets);
}

std::string ContentDocument::Text() const { return json_->dump(2) + "\n"; }

void ContentDocument::SaveAll(std::initializer_list<const ContentDocument*> documents) {
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> staged;
  const auto discard = [&] {
    std::error_code ignored;
    for (const auto& [temporary, target] : staged) std::filesystem::remove(temporary, ignored);
  };
  for (const ContentDocument* document : documents) {
    std::filesystem::path temporary = document->path_;
    temporary += ".tmp" + std::to_string(::getpid());
    staged.emplace_back(temporary, document->path_);
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << document->Text();
    out.close();
    if (!out) {
      discard();
      throw AuthorError(document->path_.string() + ": cannot write the file (" + temporary.string() + ")");
    }
  }
  for (const auto& [temporary, target] : staged) {
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
      discard();
      throw AuthorError(target.string() + ": cannot replace the file: " + error.message());
    }
  }
}

}  // namespace app
