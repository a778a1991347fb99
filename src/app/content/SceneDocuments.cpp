/*
 * Keeps parsed scene files by path and hands out references to them. A Read first collects a
 * pending prefetch, then tries a kept entry whose size and time still match the file, and
 * otherwise parses the file again. The maps have no lock: the second thread runs only the static
 * ReadEntry, and its result enters the map in Read, on the caller's thread.
 */
#include "app/content/SceneDocuments.h"

#include <nlohmann/json.hpp>

#include "platform/content/SceneFile.h"

namespace app {

SceneDocuments::SceneDocuments() = default;
SceneDocuments::~SceneDocuments() = default;

SceneDocuments::Entry SceneDocuments::ReadEntry(const std::filesystem::path& path) {
  std::error_code error;
  Entry entry;
  // Size and time are taken before the content, so a change during the read leaves an old stamp
  // and the next comparison fails.
  entry.size = std::filesystem::file_size(path, error);
  if (!error) entry.modified = std::filesystem::last_write_time(path, error);
  // Not found or unreadable: ReadSceneDocument names why.
  entry.document = std::make_unique<platform::Json>(platform::SceneFile::ReadSceneDocument(path));
  return entry;
}

void SceneDocuments::Prefetch(const std::filesystem::path& path) {
  if (entries_.count(path) || prefetched_.count(path)) return;
  prefetched_.emplace(path, std::async(std::launch::async, &SceneDocuments::ReadEntry, path));
}

const platform::Json& SceneDocuments::Read(const std::filesystem::path& path) {
  if (auto pending = prefetched_.find(path); pending != prefetched_.end()) {
    std::future<Entry> read = std::move(pending->second);
    // Erased before get, which may throw, so a later Read starts afresh instead of meeting a spent
    // future.
    prefetched_.erase(pending);
    Entry fresh = read.get();  // throws what the read threw
    Entry& entry = entries_[path];
    entry = std::move(fresh);
    return *entry.document;
  }
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  const auto modified = error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
  if (!error) {
    auto found = entries_.find(path);
    if (found != entries_.end() && found->second.size == size && found->second.modified == modified)
      return *found->second.document;
  }
  // Not kept, changed, or not even found: read it (which names why it cannot be).
  Entry fresh = ReadEntry(path);
  Entry& entry = entries_[path];
  // Replacing the entry frees the old document, so references from an earlier Read of this path
  // end here; those to other paths stay valid.
  entry = std::move(fresh);
  return *entry.document;
}

}  // namespace app
