#pragma once
// The persistent preference store: integers and texts under string keys.
// Every write is durable when the call returns. A key holds one kind at a time;
// reading it as the other kind gives the caller's default.
// Called from the main thread only. Required (see ServiceLocator.h); the game
// reads and writes it through PlayerPrefs.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/ServiceLocator.h"
#include "platform/store/PreferenceBatch.h"

namespace platform {

class PlayerPrefsService {
 public:
  virtual ~PlayerPrefsService() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Commits every write of `batch` at once: when it returns true all of them are
  // durable; when it returns false (the store refused one, the disk is full) none
  // is stored, and the store has logged one error line naming the batch's keys.
  virtual bool WriteBatch(const PreferenceBatch& batch) = 0;
};

// Opens (or creates) the SQLite store at `path`. A file that is not a readable
// store is renamed aside (never deleted), a warning names the kept copy, and an
// empty store is opened in its place. Throws std::runtime_error only when no
// store can be opened at all (for example an unwritable folder).
std::unique_ptr<PlayerPrefsService> OpenSqlitePreferenceStore(const std::string& path);

// A store that lives in memory only; for tests and tools.
std::unique_ptr<PlayerPrefsService> CreateMemoryPreferenceStore();


}  // namespace platform
