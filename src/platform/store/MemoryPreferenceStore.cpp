/*
 * Keeps preferences in an ordered map from key to an int-or-string variant. Setters and batches
 * replace whole entries, while getters fall back to the caller's default when the key is absent or
 * holds the other kind.
 */
#include "platform/store/MemoryPreferenceStore.h"

namespace platform {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto found = entries_.find(key);
  if (found == entries_.end()) return defaultValue;
  // Null when the key holds a string; nothing is converted, so after SetString("a", "5"),
  // GetInt("a", 7) gives 7.
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : defaultValue;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
  // Replaces the kind along with the value, so an earlier string under this key is gone.
  entries_.insert_or_assign(std::string(key), Value(value));
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto found = entries_.find(key);
  if (found == entries_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(defaultValue);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  auto found = entries_.find(key);
  // Erasing the end iterator is undefined, so a missing key is left as a no-op.
  if (found != entries_.end()) entries_.erase(found);
}

void MemoryPreferenceStore::DeleteAll() { entries_.clear(); }

// Nothing in memory can fail halfway, so the writes simply apply in order.
bool MemoryPreferenceStore::WriteBatch(const PreferenceBatch& batch) {
  for (const PreferenceBatch::Write& write : batch.writes()) entries_.insert_or_assign(write.key, write.value);
  return true;
}

std::unique_ptr<PlayerPrefsService> CreateMemoryPreferenceStore() { return std::make_unique<MemoryPreferenceStore>(); }

}  // namespace platform
