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
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <variant>

#include "platform/core/PlayerNotice.h"
#include "platform/core/StringTable.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)";
constexpr const char* kIntKind = "int";
constexpr const char* kStringKind = "string";
// Opening may wait for another program's write to end; it happens before the first frame.
constexpr int kOpenBusyTimeoutMilliseconds = 2000;
// During play a write never holds the frame: one that would wait longer is queued.
constexpr int kPlayBusyTimeoutMilliseconds = 2;
// How often queued writes are tried again, and the file checked for having been deleted.
constexpr std::chrono::milliseconds kRetryInterval{250};
constexpr int kJournalModeAttempts = 200;
// At exit, queued writes get one last, longer chance: a closing game may wait a few
// seconds for another program to let go of the file rather than lose finds.
constexpr int kExitBusyTimeoutMilliseconds = 5000;
// Files SQLite keeps beside the database; they travel with it when it is moved aside.
constexpr std::array<const char*, 3> kSidecarSuffixes = {"-wal", "-shm", "-journal"};

// The file is there but is not a store we can read: move it aside and start afresh.
class NotAStore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Only SQLite's own verdict moves a file aside: a busy or locked file is someone
// else's live store, never a damaged one.
bool IsDamaged(int code) { return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT; }

// Failures that pass: the file is locked, the disk is full or the file went away. A
// write refused for any other reason (a constraint) would be refused again.
bool IsPassing(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PROTOCOL:
    case SQLITE_NOMEM:
      return true;
    default:
      return false;
  }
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

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // The last finds of a run may still wait, or the file may have been deleted since.
  if (db_) sqlite3_busy_timeout(db_, kExitBusyTimeoutMilliseconds);
  nextRetry_ = {};
  RetryPendingWrites();
  if (!pending_.empty()) {
    Log::Error("preference store " + path_ + ": " + std::to_string(pending_.size()) +
               " writes could not be saved before the game closed");
  }
  Close();
}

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
  sqlite3_busy_timeout(db_, kOpenBusyTimeoutMilliseconds);
  // SQLite quietly opens a write-protected file read-only; every later write would be lost.
  if (sqlite3_db_readonly(db_, "main") == 1) Fail("the file is read-only");
  CheckReadable();
  // One read transaction, so that a table another program creates meanwhile is seen
  // by both looks or by neither.
  Execute("BEGIN");
  bool hasTable = CheckSchema();
  Execute("COMMIT");
  ConfigureDurability();
  // Another program may create the table between the check and here; that is no fault.
  if (!hasTable) Execute(kCreateTable);
  LoadRows();
  PrepareStatements();
  RememberFileIdentity();
  sqlite3_busy_timeout(db_, kPlayBusyTimeoutMilliseconds);
}

// A store is a handful of small rows, so a full page check at start-up costs nothing
// and catches a truncated or damaged file before the game reads half of it.
void SqlitePreferenceStore::CheckReadable() {
  OneOffStatement check(Prepare("PRAGMA quick_check"));
  int result = sqlite3_step(check.get());
  if (result == SQLITE_ROW && ColumnText(check.get(), 0) == "ok") return;
  if (result == SQLITE_ROW) throw NotAStore(OneLine(ColumnText(check.get(), 0)));
  if (IsDamaged(result)) throw NotAStore(sqlite3_errmsg(db_));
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
  if (IsDamaged(result)) throw NotAStore(sqlite3_errmsg(db_));
  if (result != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
  if (columns != 0) {
    if (!matches || columns != kExpectedColumns.size()) throw NotAStore("the prefs table has another layout");
    return true;
  }
  OneOffStatement objects(Prepare("SELECT count(*) FROM sqlite_master"));
  result = sqlite3_step(objects.get());
  if (result != SQLITE_ROW) Fail(sqlite3_errmsg(db_));
  if (sqlite3_column_int(objects.get(), 0) != 0) throw NotAStore("the database has no prefs table");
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
  // Changing the mode needs the file to itself, and SQLite does not wait for that;
  // another program opening the same new file holds it for a moment.
  int result = sqlite3_step(journal.get());
  for (int attempt = 0; attempt < kJournalModeAttempts && (result & 0xff) == SQLITE_BUSY; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sqlite3_reset(journal.get());
    result = sqlite3_step(journal.get());
  }
  if (result != SQLITE_ROW) Fail(sqlite3_errmsg(db_));
  bool wal = SameWord(ColumnText(journal.get(), 0), "wal");
  if (wal) {
    Execute("PRAGMA synchronous=NORMAL");
    // The log is copied back every few dozen commits and cut back after, so that on a
    // small disk it never grows to fill it; the copy's sync comes that seldom.
    Execute("PRAGMA wal_autocheckpoint=32");
    Execute("PRAGMA journal_size_limit=131072");
  } else {
    // Without WAL (a file system without shared memory) only FULL keeps the rollback journal safe.
    Log::Info("preference store " + path_ + ": write-ahead log unavailable, syncing every write");
    Execute("PRAGMA synchronous=FULL");
  }
}

void SqlitePreferenceStore::LoadRows() {
  OneOffStatement all(Prepare("SELECT key, kind, value FROM prefs"));
  int result;
  while ((result = sqlite3_step(all.get())) == SQLITE_ROW) {
    Row row;
    row.kind = ColumnText(all.get(), 1);
    row.type = sqlite3_column_type(all.get(), 2);
    if (row.type == SQLITE_INTEGER) row.integer = sqlite3_column_int64(all.get(), 2);
    else if (row.type == SQLITE_FLOAT) row.real = sqlite3_column_double(all.get(), 2);
    else if (const void* bytes = sqlite3_column_blob(all.get(), 2))
      row.bytes.assign(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(all.get(), 2)));
    rows_.insert_or_assign(ColumnText(all.get(), 0), std::move(row));
  }
  if (IsDamaged(result)) throw NotAStore(sqlite3_errmsg(db_));
  if (result != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
}

void SqlitePreferenceStore::PrepareStatements() {
  upsert_ = Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
  deleteKey_ = Prepare("DELETE FROM prefs WHERE key = ?1");
  deleteAll_ = Prepare("DELETE FROM prefs");
  // IMMEDIATE takes the write lock up front, so a commit never fails halfway because
  // another program began writing meanwhile.
  begin_ = Prepare("BEGIN IMMEDIATE");
  commit_ = Prepare("COMMIT");
  rollback_ = Prepare("ROLLBACK");
}

void SqlitePreferenceStore::Close() {
  for (sqlite3_stmt** statement : {&upsert_, &deleteKey_, &deleteAll_, &begin_, &commit_, &rollback_}) {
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

void SqlitePreferenceStore::RememberFileIdentity() {
  struct stat file {};
  if (stat(path_.c_str(), &file) != 0) return;
  fileDevice_ = file.st_dev;
  fileInode_ = file.st_ino;
}

// SQLite goes on writing into a deleted file without complaint, so the store looks.
bool SqlitePreferenceStore::FileWasReplaced() const {
  struct stat file {};
  if (stat(path_.c_str(), &file) != 0) return errno == ENOENT;
  return file.st_dev != fileDevice_ || file.st_ino != fileInode_;
}

// Writes every value the game holds into a new file in place of the deleted one.
void SqlitePreferenceStore::RecreateDeletedFile() {
  if (!fileLost_) {
    fileLost_ = true;
    Log::Warning("preference store " + path_ +
                 " was deleted while the game ran; writing the progress it held to a new store");
  }
  Close();
  // What the game holds wins over whatever a file put in the old one's place holds.
  auto held = std::move(rows_);
  try {
    OpenConnection();
    rows_ = std::move(held);
  } catch (const std::exception& problem) {
    rows_ = std::move(held);
    Close();
    Log::Debug(std::string("preference store: no new store yet: ") + problem.what());
    return;
  }
  pending_.clear();
  Unit everything{{}, "every key", ++lastUnitId_};
  for (const auto& [key, row] : rows_) everything.changes.push_back({key, row, false});
  pending_.push_back(std::move(everything));
  fileLost_ = false;
}

sqlite3_stmt* SqlitePreferenceStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (result == SQLITE_OK) return statement;
  std::string error = sqlite3_errmsg(db_);
  if (IsDamaged(result)) throw NotAStore(error);
  Fail(error);
}

void SqlitePreferenceStore::Execute(const char* sql) {
  char* message = nullptr;
  int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  std::string error = message ? message : sqlite3_errstr(result);
  sqlite3_free(message);
  if (result == SQLITE_OK) return;
  if (IsDamaged(result)) throw NotAStore(error);
  Fail(error);
}

void SqlitePreferenceStore::Fail(std::string_view what) const {
  // SQLite calls a full disk at open an I/O error; the player needs the real cause.
  const bool diskFull = db_ && sqlite3_system_errno(db_) == ENOSPC;
  throw std::runtime_error("cannot open preference store " + path_ + ": " + std::string(what) +
                           (diskFull ? " (the disk is full)" : ""));
}

// ---- Reads: from memory, which holds the file's rows and every write since ----

const SqlitePreferenceStore::Row* SqlitePreferenceStore::Find(std::string_view key, const char* wanted) const {
  auto found = rows_.find(key);
  if (found == rows_.end()) return nullptr;
  const Row& row = found->second;
  bool usable = row.kind == wanted && (row.kind == kIntKind ? row.type == SQLITE_INTEGER &&
                                                                  row.integer >= std::numeric_limits<int>::min() &&
                                                                  row.integer <= std::numeric_limits<int>::max()
                                                            : row.type == SQLITE_TEXT);
  if (usable) return &row;
  WarnOddRow(key, row, wanted);
  return nullptr;
}

void SqlitePreferenceStore::WarnOddRow(std::string_view key, const Row& row, const char* wanted) const {
  if (!warnedKeys_.emplace(key).second) return;
  static const std::map<int, const char*> kTypeNames = {
      {SQLITE_INTEGER, "an integer"}, {SQLITE_FLOAT, "a real"}, {SQLITE_TEXT, "a text"}, {SQLITE_BLOB, "a blob"}};
  std::string held = row.type == SQLITE_INTEGER ? "the integer " + std::to_string(row.integer)
                                                : kTypeNames.count(row.type) ? kTypeNames.at(row.type) : "a null";
  Log::Warning("preference store " + path_ + ": " + std::string(key) + " holds " + held + " of kind '" + row.kind +
               "', not " + (std::string_view(wanted) == kIntKind ? "an int" : "a string") +
               "; the game uses its default and leaves the stored value as it is");
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const { return rows_.find(key) != rows_.end(); }

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const Row* row = Find(key, kIntKind);
  return row ? static_cast<int>(row->integer) : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Row* row = Find(key, kStringKind);
  return row ? row->bytes : std::string(defaultValue);
}

// ---- Writes: memory at once, the file as soon as it takes them ----

namespace {

SqlitePreferenceStore::Row IntRow(int value) {
  SqlitePreferenceStore::Row row;
  row.kind = kIntKind;
  row.type = SQLITE_INTEGER;
  row.integer = value;
  return row;
}

SqlitePreferenceStore::Row StringRow(std::string_view value) {
  SqlitePreferenceStore::Row row;
  row.kind = kStringKind;
  row.type = SQLITE_TEXT;
  row.bytes = std::string(value);
  return row;
}

}  // namespace

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
  Submit({{{std::string(key), IntRow(value), false}}, std::string(key)});
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  Submit({{{std::string(key), StringRow(value), false}}, std::string(key)});
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
  Submit({{{std::string(key), std::nullopt, false}}, std::string(key)});
}

void SqlitePreferenceStore::DeleteAll() { Submit({{{std::string(), std::nullopt, true}}, "every key"}); }

bool SqlitePreferenceStore::WriteBatch(const PreferenceBatch& batch) {
  if (batch.empty()) return true;
  Unit unit;
  for (const PreferenceBatch::Write& write : batch.writes()) {
    const int* number = std::get_if<int>(&write.value);
    unit.changes.push_back({write.key, number ? IntRow(*number) : StringRow(std::get<std::string>(write.value)), false});
    unit.keys += (unit.keys.empty() ? "" : ", ") + write.key;
  }
  return Submit(std::move(unit));
}

void SqlitePreferenceStore::Apply(const Change& change) {
  if (change.everyKey) rows_.clear();
  else if (change.row) rows_.insert_or_assign(change.key, *change.row);
  else if (auto found = rows_.find(change.key); found != rows_.end()) rows_.erase(found);
  if (change.everyKey) warnedKeys_.clear();
  else if (auto warned = warnedKeys_.find(change.key); warned != warnedKeys_.end()) warnedKeys_.erase(warned);
}

// Queues the unit behind any that wait and commits what the file takes now. False
// only when the file refused the unit for good; it is then dropped, not applied.
bool SqlitePreferenceStore::Submit(Unit unit) {
  unit.id = ++lastUnitId_;
  const std::uint64_t id = unit.id;
  std::vector<Change> changes = unit.changes;
  pending_.push_back(std::move(unit));
  if (!fileLost_ && FileWasReplaced()) {
    for (const Change& change : changes) Apply(change);
    RecreateDeletedFile();
    if (db_) CommitPending();
    return true;
  }
  if (db_ && CommitPending().count(id)) return false;
  for (const Change& change : changes) Apply(change);
  return true;
}

// Commits every waiting unit in one transaction, so each stays whole and all land in
// order. A unit the file refuses for good is logged and dropped and the rest tried
// again; returns the ids of the dropped ones.
std::set<std::uint64_t> SqlitePreferenceStore::CommitPending() {
  std::set<std::uint64_t> refused;
  while (!pending_.empty()) {
    int code = SQLITE_OK;
    size_t failing = pending_.size();
    {
      StatementUse use(begin_);
      code = sqlite3_step(begin_);
    }
    if (code == SQLITE_DONE) {
      for (size_t unit = 0; unit < pending_.size() && failing == pending_.size(); ++unit) {
        for (const Change& change : pending_[unit].changes) {
          code = WriteChange(change);
          if (code != SQLITE_DONE) {
            failing = unit;
            break;
          }
        }
      }
      if (failing == pending_.size()) {
        StatementUse use(commit_);
        code = sqlite3_step(commit_);
        if (code == SQLITE_DONE) {
          ReportStoredAgain();
          pending_.clear();
          return refused;
        }
      }
    }
    std::string error = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) {
      StatementUse use(rollback_);
      sqlite3_step(rollback_);
    }
    if (IsPassing(code) || failing == pending_.size()) {
      ReportWaiting(code, error);
      // The write-ahead log only grows until it is copied back; on a small disk that
      // alone can fill it, and copying it back frees its room for the retry.
      if ((code & 0xff) == SQLITE_FULL)
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      return refused;
    }
    const Unit& dropped = pending_[failing];
    Log::Error("preference store " + path_ + ": could not write " + dropped.keys +
               (dropped.changes.size() > 1 ? " together, none of them was stored: " : ": ") + error);
    refused.insert(dropped.id);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(failing));
  }
  return refused;
}

int SqlitePreferenceStore::WriteChange(const Change& change) {
  if (change.everyKey) {
    StatementUse use(deleteAll_);
    return sqlite3_step(deleteAll_);
  }
  if (!change.row) {
    StatementUse use(deleteKey_);
    BindText(deleteKey_, 1, change.key);
    return sqlite3_step(deleteKey_);
  }
  const Row& row = *change.row;
  StatementUse use(upsert_);
  BindText(upsert_, 1, change.key);
  BindText(upsert_, 2, row.kind);
  if (row.type == SQLITE_INTEGER) sqlite3_bind_int64(upsert_, 3, row.integer);
  else if (row.type == SQLITE_FLOAT) sqlite3_bind_double(upsert_, 3, row.real);
  else if (row.type == SQLITE_BLOB)
    sqlite3_bind_blob(upsert_, 3, row.bytes.data(), static_cast<int>(row.bytes.size()), SQLITE_TRANSIENT);
  else BindText(upsert_, 3, row.bytes);
  return sqlite3_step(upsert_);
}

// The player hears of it once, until the writes are stored again.
void SqlitePreferenceStore::ReportWaiting(int code, const std::string& error) {
  const int reason = code & 0xff;
  if (waitingReason_ != 0) {
    if (reason != waitingReason_) Log::Debug("preference store " + path_ + ": still waiting: " + error);
    return;
  }
  waitingReason_ = reason;
  std::string why = reason == SQLITE_FULL                              ? std::string("disk full")
                    : reason == SQLITE_BUSY || reason == SQLITE_LOCKED ? "the store is locked by another program"
                                                                        : error;
  Log::Error("progress cannot be saved: " + why + " (" + path_ + "); the game keeps it and tries again");
  const std::string shownWhy = reason == SQLITE_FULL ? StringTable::Lookup("notice.disk_full").value_or(why)
                               : reason == SQLITE_BUSY || reason == SQLITE_LOCKED
                                   ? StringTable::Lookup("notice.store_locked").value_or(why)
                                   : why;
  PlayerNotice::Post(StringTable::Lookup("notice.cannot_save", {{"reason", shownWhy}})
                         .value_or("Progress cannot be saved: " + why + ". It is kept and saved once it can be."));
}

void SqlitePreferenceStore::ReportStoredAgain() {
  if (waitingReason_ == 0) return;
  waitingReason_ = 0;
  PlayerNotice::Post(StringTable::Lookup("notice.saved_again").value_or("Progress saved again."));
  Log::Info("preference store " + path_ + ": progress saved again, " + std::to_string(pending_.size()) +
            " waiting writes stored");
}

void SqlitePreferenceStore::RetryPendingWrites() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextRetry_) return;
  nextRetry_ = now + kRetryInterval;
  if (fileLost_ || FileWasReplaced()) RecreateDeletedFile();
  if (db_ && !pending_.empty()) CommitPending();
}

std::unique_ptr<PlayerPrefsService> OpenSqlitePreferenceStore(const std::string& path) {
  return std::make_unique<SqlitePreferenceStore>(path);
}

}  // namespace platform
