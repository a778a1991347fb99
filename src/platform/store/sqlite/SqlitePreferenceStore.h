#pragma once
// The preference store kept in one SQLite file, table `prefs` (key, kind, value).
// Each write is its own committed transaction; a batch is one transaction. A file that is not a readable
// store is renamed aside, never deleted, and an empty store takes its place.
#include <string>
#include <string_view>

#include "platform/store/PlayerPrefsService.h"

// Only the backend's .cpp sees the SQLite header; these names stay opaque here.
struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePreferenceStore : public PlayerPrefsService {
 public:
  // Throws std::runtime_error naming `path` when no store can be opened there.
  explicit SqlitePreferenceStore(std::string path);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool WriteBatch(const PreferenceBatch& batch) override;

  const std::string& Path() const { return path_; }

 private:
  void Open();
  void OpenConnection();
  void CheckReadable();
  bool CheckSchema();
  void ConfigureDurability();
  void PrepareStatements();
  void Close();
  std::string MoveAside() const;

  sqlite3_stmt* Prepare(const char* sql);
  void Execute(const char* sql);
  // Runs a cached write statement, logs a failure, and leaves it ready for reuse.
  void Write(sqlite3_stmt* statement, std::string_view action, std::string_view key);
  // Runs one write of a batch inside the open transaction; false when SQLite refused it.
  bool Upsert(const PreferenceBatch::Write& write);
  // Ends the batch's transaction; a failed batch is rolled back and logged.
  bool FinishBatch(bool allWritten, const PreferenceBatch& batch);
  [[noreturn]] void Fail(std::string_view what) const;

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* hasKey_ = nullptr;
  sqlite3_stmt* selectValue_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteKey_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace platform
