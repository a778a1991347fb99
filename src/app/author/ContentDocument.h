#pragma once
// A content file (scene or data asset) as the author tool edits it: the JSON as
// read, changed field by field, and written back whole in the generator's layout
// (1-space indentation, text as UTF-8, a final newline). Keys keep their order; what
// no command touched stays as read, line for line.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/content/AssetLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/content/Reflection.h"

namespace app {

class ContentDocument {
 public:
  // Throws platform::ContentError naming the file when it is missing or not JSON.
  explicit ContentDocument(std::filesystem::path path);
  ~ContentDocument();

  const std::filesystem::path& path() const { return path_; }
  platform::Json& json() { return *json_; }

  // Sets the authored field `field` of `component` (an object of this scene file,
  // found by its id) to the component's current value.
  void SetComponentField(const platform::Component& component, const std::string& field, platform::AssetLibrary& assets);
  // Sets the name of `object` (an object of this scene file, found by its id) when the file says otherwise.
  void SetObjectName(const platform::GameObject& object);
  // Sets "fields"."<field>" of this data asset file to the asset's current value.
  void SetAssetField(const platform::Object& asset, const std::string& field, platform::AssetLibrary& assets);

  std::string Text() const;
  // A JSON document in the layout of content files.
  static std::string TextOf(const platform::Json& document);
  // Every authored field of `owner` at its current value, as a content file writes it.
  static platform::Json AuthoredFields(const platform::Object& owner, platform::AssetLibrary& assets);
  // Writes every document back as one whole edit (see WholeEdit), with its
  // journal at `journal`: after a failure or a kill, either all or none are replaced.
  static void SaveAll(const std::filesystem::path& journal, std::initializer_list<const ContentDocument*> documents);

 private:
  platform::Json& ObjectDescription(const std::string& fileId);
  platform::Json& ComponentDescription(const platform::Component& component);

  std::filesystem::path path_;
  std::unique_ptr<platform::Json> json_;  // owned here, so this header needs only json_fwd
};

}  // namespace app
