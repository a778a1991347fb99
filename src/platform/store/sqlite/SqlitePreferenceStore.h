#pragma once
// The preference store kept in one SQLite file, table `prefs` (key, kind, value).
// The game is the file's only writer while it runs (the data folder is locked), so
// every row is read once at open and served from memory: a read never touches the
// disk and never fails. Writes go to memory at once and are committed in order; a
// write the file cannot take now (locked by another program, disk full) waits in a
// queue that later frames commit whole, so what the game reads is always what is
// stored or queued. A file that is not a readable store is renamed aside, never
// deleted; a file deleted while the game runs is written afresh from memory.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
  void RetryPendingWrites() override;
  std::size_t PendingWrites() const override { return pending_.size(); }

  const std::string& Path() const { return path_; }

  // A row as the file holds it; rows the game did not write (a level index stored as
  // text, a real, a blob, a number wider than int) are kept byte for byte.
  struct Row {
    std::string kind;
    int type = 0;  // SQLite's fundamental type of the value
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;  // text or blob
  };

 private:
  // One queued change: a row written, a key deleted, or every key deleted.
  struct Change {
    std::string key;
    std::optional<Row> row;  // empty: delete
    bool everyKey = false;
  };
  // Changes that must land together (one call, or one batch).
  struct Unit {
    std::vector<Change> changes;
    std::string keys;  // for the log
    std::uint64_t id = 0;
  };

  void Open();
  void OpenConnection();
  void CheckReadable();
  bool CheckSchema();
  void ConfigureDurability();
  void LoadRows();
  void PrepareStatements();
  void Close();
  std::string MoveAside() const;
  void RememberFileIdentity();
  bool FileWasReplaced() const;
  void RecreateDeletedFile();

  void Apply(const Change& change);
  bool Submit(Unit unit);
  std::set<std::uint64_t> CommitPending();
  int WriteChange(const Change& change);
  void ReportWaiting(int code, const std::string& error);
  void ReportStoredAgain();
  const Row* Find(std::string_view key, const char* wanted) const;
  void WarnOddRow(std::string_view key, const Row& row, const char* wanted) const;

  sqlite3_stmt* Prepare(const char* sql);
  void Execute(const char* sql);
  [[noreturn]] void Fail(std::string_view what) const;

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteKey_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;

  std::map<std::string, Row, std::less<>> rows_;
  std::vector<Unit> pending_;
  std::uint64_t lastUnitId_ = 0;
  std::uint64_t fileDevice_ = 0;
  std::uint64_t fileInode_ = 0;
  bool fileLost_ = false;         // deleted under us and not yet written afresh
  int waitingReason_ = 0;         // the SQLite code that last kept writes waiting, 0 when none
  std::chrono::steady_clock::time_point nextRetry_{};
  mutable std::set<std::string, std::less<>> warnedKeys_;  // one warning per odd row
};

}  // namespace platform
