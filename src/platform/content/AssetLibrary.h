#pragma once
// Loads the content folder's assets on first use and keeps them for the whole run.
// An id is a path below the content folder without its ending:
//   <id>.json   {"kind": "template", "object": {...}}                 an object template
//               {"kind": "data", "type": "LevelData", "fields": {...}} a data asset
//               {"kind": "sprite", "color"|"image"|"iconOf": ...}       a sprite
//   <id>.png    a sprite from an image file
//   <id>.wav    a sound clip
//   <id>.ogg    a long sound clip (music), streamed while it plays
// Templates live in a dormant scene of their own: they run no hooks and are only
// ever cloned into the running scene.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/content/Asset.h"
#include "platform/content/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/ServiceLocator.h"

namespace platform {

class AssetLibrary {
 public:
  explicit AssetLibrary(std::filesystem::path root);
  ~AssetLibrary();

  const std::filesystem::path& root() const { return root_; }

  // The asset `id` as an object of kind `kind` (GameObject for a template).
  // Throws ContentError naming the file when it is missing or unusable.
  Object* Load(std::string_view id, std::type_index kind);
  template <class T>
  T* Load(std::string_view id) {
    return static_cast<T*>(Load(id, std::type_index(typeid(T))));
  }
  GameObject& LoadTemplate(std::string_view id) { return *Load<GameObject>(id); }

  // A player expects the game to go on without a missing sound: from now on such a
  // sound loads as a silent clip, with one warning. Authoring tools keep the error.
  void PlayMissingSoundsSilent() { missingSoundsSilent_ = true; }

  // Registers an asset made in code (tests, generated icons). The library owns it.
  Asset& Add(std::string id, std::unique_ptr<Asset> asset);
  // Builds a template from a description, as if it had been read from <id>.json.
  GameObject& AddTemplate(std::string id, const Json& objectDescription);

  // The id of a loaded asset or template root, or "" when the object is neither.
  std::string IdOf(const Object* object) const;
  Scene& templates() { return templates_; }

  // Reads a JSON file; a missing, malformed, special (FIFO, device) or too deeply
  // nested file, or one of a newer "format" than this game reads, is a ContentError naming it.
  static Json ReadJsonFile(const std::filesystem::path& path);

 private:
  Object* LoadFromDisk(const std::string& id, std::type_index kind);
  Object* LoadJsonAsset(const std::string& id, const std::filesystem::path& path);
  std::filesystem::path InsideContent(const std::filesystem::path& folder, const std::string& written,
                                      ReadContext& context) const;
  Object* AddSilentClip(const std::string& id, const std::filesystem::path& missingFile);
  std::filesystem::path root_;
  bool missingSoundsSilent_ = false;
  Scene templates_{"Templates", -1, true};
  std::map<std::string, Handle, std::less<>> byId_;
  std::map<const Object*, std::string> idOf_;
  std::vector<std::unique_ptr<Asset>> owned_;
};

}  // namespace platform
