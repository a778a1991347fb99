#include "app/content/SceneDocuments.h"

#include <nlohmann/json.hpp>

#include "platform/content/SceneFile.h"

namespace app {

SceneDocuments::SceneDocuments() = default;
SceneDocuments::~SceneDocuments() = default;

const platform::Json& SceneDocuments::Read(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  const auto modified = error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
  if (!error) {
    auto found = entries_.find(path);
    if (found != entries_.end() && found->second.size == size && found->second.modified == modified)
      return *found->second.document;
  }
  // Not kept, changed, or not even found: read it (which names why it cannot be).
  auto document = std::make_unique<platform::Json>(platform::SceneFile::ReadSceneDocument(path));
  Entry& entry = entries_[path];
  entry = Entry{size, modified, std::move(document)};
  return *entry.document;
}

}  // namespace app
