#pragma once
// The persistent preference store: integers and texts under string keys.
// A read gives what was last written, whether the file holds it yet or not. A write
// that returns is kept: committed to the file (which then survives the process being
// killed; a power cut may lose the last commits but never damages the file), or, when
// the file cannot take it now (another program holds its lock, the disk is full), kept
// in memory and committed, in order, on a later retry. Writes still waiting when the
// process dies are lost; the store says so in the log while they wait.
// A key holds one kind at a time; reading it as the other kind gives the caller's
// default (the file store warns once per key) and leaves the stored row as it is.
// Called from the main thread only. Required (see ServiceLocator.h); the game
// reads and writes it through PlayerPrefs.
#include <cstddef>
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
  // kept (stored, or waiting together for a retry); when it returns false the store
  // refused one of them, none is kept, and the store has logged one error line naming
  // the batch's keys.
  virtual bool WriteBatch(const PreferenceBatch& batch) = 0;
  // Commits the writes that wait for the file, if it takes them now. Cheap and never
  // blocking; the game calls it once a frame.
  virtual void RetryPendingWrites() {}
  // How many calls' writes are still waiting for the file.
  virtual std::size_t PendingWrites() const { return 0; }
};

// Opens (or creates) the SQLite store at `path`. A file that is not a readable
// store is renamed aside (never deleted), a warning names the kept copy, and an
// empty store is opened in its place. Throws std::runtime_error only when no
// store can be opened at all (for example an unwritable folder).
std::unique_ptr<PlayerPrefsService> OpenSqlitePreferenceStore(const std::string& path);

// A store that lives in memory only; for tests and tools.
std::unique_ptr<PlayerPrefsService> CreateMemoryPreferenceStore();


}  // namespace platform
