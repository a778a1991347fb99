#include "platform/store/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <strings.h>
#include <system_error>
#include <unistd.h>
#include <variant>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)";
constexpr const char* kIntKind = "int";
constexpr const char* kStringKind = "string";
// Another copy of the game may hold the write lock for a moment; wait rather than fail.
constexpr int kBusyTimeoutMilliseconds = 2000;
// Files SQLite keeps beside the database; they travel with it when it is moved aside.
constexpr std::array<const char*, 3> kSidecarSuffixes = {"-wal", "-shm", "-journal"};

// The file is there but is not a store we can read: move it aside and start afresh.
class NotAStore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsCorruption(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

struct ExpectedColumn {
  const char* name;
  const char* type;
  bool primaryKey;
};
constexpr std::array<ExpectedColumn, 3> kExpectedColumns = {{
    {"key", "TEXT", true},
    {"kind", "TEXT", false},
    {"value", "", false},
}};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

bool SameWord(const std::string& actual, const char* expected) { return strcasecmp(actual.c_str(), expected) == 0; }

bool MatchesExpectedColumn(sqlite3_stmt* tableInfo, const ExpectedColumn& expected) {
  // PRAGMA table_info columns: cid, name, type, notnull, dflt_value, pk.
  return ColumnText(tableInfo, 1) == expected.name && SameWord(ColumnText(tableInfo, 2), expected.type) &&
         sqlite3_column_int(tableInfo, 3) == 1 && (sqlite3_column_int(tableInfo, 5) != 0) == expected.primaryKey;
}

std::string UtcTimestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// The check reports damage as several lines; the log takes one.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

bool AnyExists(const std::string& base) {
  if (std::filesystem::exists(base)) return true;
  for (const char* suffix : kSidecarSuffixes) {
    if (std::filesystem::exists(base + suffix)) return true;
  }
  return false;
}

// Resets a cached statement when the call is done with it, so its read lock is released.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
// A statement run once while opening, finalized on every way out.
using OneOffStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) : path_(std::move(path)) {
  try {
    Open();
  } catch (...) {
    Close();
    throw;
  }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

void SqlitePreferenceStore::Open() {
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  std::error_code error;
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  if (error) Fail("cannot create its folder (" + error.message() + ")");
  // SQLite needs to create its log beside the file; its own message would not say so.
  if (access(parent.empty() ? "." : parent.c_str(), W_OK | X_OK) != 0) Fail("its folder is not writable");
  try {
    OpenConnection();
  } catch (const NotAStore& problem) {
    Close();
    std::string kept = MoveAside();
    Log::Warning("preference store " + path_ + " could not be read (" + problem.what() + "); kept it as " + kept +
                 " and started an empty store");
    try {
      OpenConnection();
    } catch (const NotAStore& again) {
      Fail(again.what());
    }
  }
}

void SqlitePreferenceStore::OpenConnection() {
  int result = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) Fail(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
  // SQLite quietly opens a write-protected file read-only; every later write would be lost.
  if (sqlite3_db_readonly(db_, "main") == 1) Fail("the file is read-only");
  CheckReadable();
  bool hasTable = CheckSchema();
  ConfigureDurability();
  if (!hasTable) Execute(kCreateTable);
  PrepareStatements();
}

// A store is a handful of small rows, so a full page check at start-up costs nothing
// and catches a truncated or damaged file before the game reads half of it.
void SqlitePreferenceStore::CheckReadable() {
  OneOffStatement check(Prepare("PRAGMA quick_check"));
  int result = sqlite3_step(check.get());
  if (result == SQLITE_ROW && ColumnText(check.get(), 0) == "ok") return;
  if (result == SQLITE_ROW) throw NotAStore(OneLine(ColumnText(check.get(), 0)));
  if (IsCorruption(result)) throw NotAStore(sqlite3_errmsg(db_));
  Fail(sqlite3_errmsg(db_));
}

// Returns whether the prefs table is there. An empty file is a new store; anything
// else must carry the table exactly as this code writes it.
bool SqlitePreferenceStore::CheckSchema() {
  OneOffStatement tableInfo(Prepare("PRAGMA table_info(prefs)"));
  size_t columns = 0;
  bool matches = true;
  int result;
  while ((result = sqlite3_step(tableInfo.get())) == SQLITE_ROW) {
    matches = matches && columns < kExpectedColumns.size() &&
              MatchesExpectedColumn(tableInfo.get(), kExpectedColumns[columns]);
    ++columns;
  }
  if (IsCorruption(result)) throw NotAStore(sqlite3_errmsg(db_));
  if (result != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
  if (columns != 0) {
    if (!matches || columns != kExpectedColumns.size()) throw NotAStore("the prefs table has another layout");
    return true;
  }
  OneOffStatement objects(Prepare("SELECT count(*) FROM sqlite_master"));
  bool empty = sqlite3_step(objects.get()) == SQLITE_ROW && sqlite3_column_int(objects.get(), 0) == 0;
  if (!empty) throw NotAStore("the database has no prefs table");
  return false;
}

// WAL with synchronous=NORMAL: a commit is one append to the log with no fsync, so a
// write costs microseconds on the main thread. A killed process loses nothing, since
// the appended frames are already in the OS. A power cut can lose the last commits
// since the log was last synced but never corrupts the file. An fsync per write
// (synchronous=FULL) would guard those too, at the price of a frame hitch on every
// write, which preferences written during play cannot afford.
void SqlitePreferenceStore::ConfigureDurability() {
  OneOffStatement journal(Prepare("PRAGMA journal_mode=WAL"));
  bool wal = sqlite3_step(journal.get()) == SQLITE_ROW && SameWord(ColumnText(journal.get(), 0), "wal");
  if (wal) {
    Execute("PRAGMA synchronous=NORMAL");
  } else {
    // Without WAL (a file system without shared memory) only FULL keeps the rollback journal safe.
    Log::Info("preference store " + path_ + ": write-ahead log unavailable, syncing every write");
    Execute("PRAGMA synchronous=FULL");
  }
}

void SqlitePreferenceStore::PrepareStatements() {
  hasKey_ = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
  selectValue_ = Prepare("SELECT kind, value FROM prefs WHERE key = ?1");
  upsert_ = Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
  deleteKey_ = Prepare("DELETE FROM prefs WHERE key = ?1");
  deleteAll_ = Prepare("DELETE FROM prefs");
  // IMMEDIATE takes the write lock up front, so a batch never fails at its first write
  // because another copy of the game began writing meanwhile.
  begin_ = Prepare("BEGIN IMMEDIATE");
  commit_ = Prepare("COMMIT");
  rollback_ = Prepare("ROLLBACK");
}

void SqlitePreferenceStore::Close() {
  for (sqlite3_stmt** statement : {&hasKey_, &selectValue_, &upsert_, &deleteKey_, &deleteAll_, &begin_, &commit_,
                                     &rollback_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Renames the unreadable file (and its sidecar files) to a name that is not taken yet.
std::string SqlitePreferenceStore::MoveAside() const {
  std::string base = path_ + ".corrupt-" + UtcTimestamp();
  std::string kept = base;
  for (int attempt = 2; AnyExists(kept); ++attempt) kept = base + "-" + std::to_string(attempt);
  std::error_code error;
  std::filesystem::rename(path_, kept, error);
  if (error) Fail("cannot move the unreadable file aside to " + kept + " (" + error.message() + ")");
  for (const char* suffix : kSidecarSuffixes) {
    if (std::filesystem::exists(path_ + suffix)) std::filesystem::rename(path_ + suffix, kept + suffix, error);
  }
  return kept;
}

sqlite3_stmt* SqlitePreferenceStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (result == SQLITE_OK) return statement;
  std::string error = sqlite3_errmsg(db_);
  if (IsCorruption(result)) throw NotAStore(error);
  Fail(error);
}

void SqlitePreferenceStore::Execute(const char* sql) {
  char* message = nullptr;
  int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  std::string error = message ? message : sqlite3_errstr(result);
  sqlite3_free(message);
  if (result == SQLITE_OK) return;
  if (IsCorruption(result)) throw NotAStore(error);
  Fail(error);
}

void SqlitePreferenceStore::Fail(std::string_view what) const {
  throw std::runtime_error("cannot open preference store " + path_ + ": " + std::string(what));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
  StatementUse use(hasKey_);
  BindText(hasKey_, 1, key);
  return sqlite3_step(hasKey_) == SQLITE_ROW;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  StatementUse use(selectValue_);
  BindText(selectValue_, 1, key);
  if (sqlite3_step(selectValue_) != SQLITE_ROW) return defaultValue;
  if (ColumnText(selectValue_, 0) != kIntKind || sqlite3_column_type(selectValue_, 1) != SQLITE_INTEGER) {
    return defaultValue;
  }
  sqlite3_int64 value = sqlite3_column_int64(selectValue_, 1);
  // A row edited by hand may hold a wider number than the game ever writes.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
  return static_cast<int>(value);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
  StatementUse use(upsert_);
  BindText(upsert_, 1, key);
  sqlite3_bind_text(upsert_, 2, kIntKind, -1, SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 3, value);
  Write(upsert_, "write", key);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  StatementUse use(selectValue_);
  BindText(selectValue_, 1, key);
  if (sqlite3_step(selectValue_) != SQLITE_ROW) return std::string(defaultValue);
  if (ColumnText(selectValue_, 0) != kStringKind || sqlite3_column_type(selectValue_, 1) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  return ColumnText(selectValue_, 1);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  StatementUse use(upsert_);
  BindText(upsert_, 1, key);
  sqlite3_bind_text(upsert_, 2, kStringKind, -1, SQLITE_STATIC);
  BindText(upsert_, 3, value);
  Write(upsert_, "write", key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
  StatementUse use(deleteKey_);
  BindText(deleteKey_, 1, key);
  Write(deleteKey_, "delete", key);
}

void SqlitePreferenceStore::DeleteAll() {
  StatementUse use(deleteAll_);
  Write(deleteAll_, "delete", "every key");
}

// A failed write (disk full, store locked too long) must not stop the game; the log says
// which key was not saved.
void SqlitePreferenceStore::Write(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
  if (sqlite3_step(statement) == SQLITE_DONE) return;
  Log::Error("preference store " + path_ + ": could not " + std::string(action) + " " + std::string(key) + ": " +
             sqlite3_errmsg(db_));
}

bool SqlitePreferenceStore::WriteBatch(const PreferenceBatch& batch) {
  if (batch.empty()) return true;
  {
    StatementUse use(begin_);
    if (sqlite3_step(begin_) != SQLITE_DONE) return FinishBatch(false, batch);
  }
  bool allWritten = true;
  for (const PreferenceBatch::Write& write : batch.writes()) {
    allWritten = Upsert(write);
    if (!allWritten) break;
  }
  return FinishBatch(allWritten, batch);
}

bool SqlitePreferenceStore::Upsert(const PreferenceBatch::Write& write) {
  StatementUse use(upsert_);
  BindText(upsert_, 1, write.key);
  if (const int* number = std::get_if<int>(&write.value)) {
    sqlite3_bind_text(upsert_, 2, kIntKind, -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 3, *number);
  } else {
    sqlite3_bind_text(upsert_, 2, kStringKind, -1, SQLITE_STATIC);
    BindText(upsert_, 3, std::get<std::string>(write.value));
  }
  return sqlite3_step(upsert_) == SQLITE_DONE;
}

bool SqlitePreferenceStore::FinishBatch(bool allWritten, const PreferenceBatch& batch) {
  if (allWritten) {
    StatementUse use(commit_);
    if (sqlite3_step(commit_) == SQLITE_DONE) return true;
  }
  std::string error = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) {
    StatementUse use(rollback_);
    sqlite3_step(rollback_);
  }
  std::string keys;
  for (const PreferenceBatch::Write& write : batch.writes()) keys += (keys.empty() ? "" : ", ") + write.key;
  Log::Error("preference store " + path_ + ": could not write " + keys + " together, none of them was stored: " +
             error);
  return false;
}

std::unique_ptr<PlayerPrefsService> OpenSqlitePreferenceStore(const std::string& path) {
  return std::make_unique<SqlitePreferenceStore>(path);
}

}  // namespace platform
