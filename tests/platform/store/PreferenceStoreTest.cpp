/*
 * Runs the in-memory and the SQLite preference stores through the one PlayerPrefsService
 * interface, then puts the SQLite store through what can happen to a file. The typed tests share
 * their cases between both backends, while the SQLite tests open the same path again and again,
 * because a second store can only know what the first one put on disk. Damage comes from outside
 * the store: raw bytes written before an open, a killed child process, or a second SQLite
 * connection that plants rows or holds a lock. Captured log lines are checked along with the
 * values, so how often a problem is reported counts as behaviour too. A fixture's temporary folder
 * must outlive the stores opened in it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/PlayerPrefsService.h"
#include "platform/store/sqlite/SqlitePreferenceStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// SQLite keeps this text in the file's schema, and FileHoldsExactlyThePrefsTable compares it byte
// for byte, so even a changed space fails that test. The value column has no declared type, so
// SQLite converts nothing on insert and one column holds integers and text alike.
const char* const kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)";

// A fresh folder under the temp directory, removed with its contents afterwards.
class TemporaryFolder {
 public:
  // Process id and random number together keep apart test processes that run at once and fixtures
  // created one after another in the same process.
  TemporaryFolder() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("townspot-prefs-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~TemporaryFolder() {
    // The overloads taking an error_code report failure instead of throwing, which would end the
    // whole test run if it happened in a destructor.
    std::error_code ignored;
    // Restores the owner's rights on the top folder only, not on folders inside it. An empty
    // read-only subfolder can still be removed, as that takes write access to its parent.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, so a wrong path shows up in the
// comparison that follows, not here.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, flushed and closed at the end of the statement, so a store opened on
// the next line sees all the bytes.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The order of the result is whatever the directory gives, so callers must not rely on it. The
// folder has to exist, or the iterator throws.
std::vector<fs::path> KeptCopies(const fs::path& folder) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) kept.push_back(entry.path());
  }
  return kept;
}

struct IntCase {
  std::string key;
  int value;
};
struct TextCase {
  std::string key;
  std::string value;
};

// Keys that would collide or break the table if they reached SQL text, LIKE patterns or
// a case-folding comparison; values at the edges of what each kind holds.
const std::vector<IntCase> kIntCases = {
    {"zero", 0},
    {"max", INT_MAX},
    {"min", INT_MIN},
    {"minus one", -1},
    {"it's", 11},
    {"\"; DROP TABLE prefs; --", 12},
    {"100%", 13},
    {"a_c", 14},
    {"abc", 15},
    {"Level", 16},
    {"level", 17},
    {"level1", 18},
    {"", 19},
};
// No key here may also stand in kIntCases: WriteEveryCase writes the integers first, so a shared
// key would end up as text and fail the integer check. Strings with a NUL inside need their length
// spelled out, as in 6 + 1 + 5 = 12 for "before\0after"; without it they would end at the NUL.
const std::vector<TextCase> kTextCases = {
    {"empty", ""},
    {"quotes", "it's \"quoted\" ' \\ %_"},
    {"sql", "x'); DELETE FROM prefs; --"},
    {"utf8", "Straße ☕ 東京 🚗"},
    {"digits", "42"},
    {"long", std::string(100000, 'x') + "end"},
    {"nul inside", std::string("before\0after", 12)},
    {"key'with\"quotes", "v"},
    {std::string("key\0nul", 7), "nul key"},
};

void WriteEveryCase(PlayerPrefsService& store) {
  for (const auto& c : kIntCases) store.SetInt(c.key, c.value);
  for (const auto& c : kTextCases) store.SetString(c.key, c.value);
}

// The defaults 777 and "default" match no stored value, so a read that falls back to its default
// cannot pass for a real one. HasKey is asked separately because a stored empty string or zero
// must still count as present.
void ExpectEveryCase(const PlayerPrefsService& store) {
  for (const auto& c : kIntCases) {
    EXPECT_TRUE(store.HasKey(c.key)) << c.key;
    EXPECT_EQ(store.GetInt(c.key, 777), c.value) << c.key;
  }
  for (const auto& c : kTextCases) {
    EXPECT_TRUE(store.HasKey(c.key)) << c.key;
    EXPECT_EQ(store.GetString(c.key, "default"), c.value) << c.key;
  }
}

// The backends need no common base: the fixture template only calls a static Open with this
// signature. This one has no use for the folder.
struct MemoryBackend {
  static std::unique_ptr<PlayerPrefsService> Open(const TemporaryFolder&) { return CreateMemoryPreferenceStore(); }
};
struct SqliteBackend {
  static std::unique_ptr<PlayerPrefsService> Open(const TemporaryFolder& folder) {
    return OpenSqlitePreferenceStore((folder.Path() / "prefs.sqlite3").string());
  }
};

template <class Backend>
class PreferenceStoreBehaviour : public ::testing::Test {
 protected:
  // Must be declared before store_: members are built in order, so Open gets an existing folder,
  // and destroyed in reverse, so the store closes before its folder is removed.
  TemporaryFolder folder_;
  std::unique_ptr<PlayerPrefsService> store_ = Backend::Open(folder_);
};
using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Every TYPED_TEST below runs once for each backend in the list.
TYPED_TEST_SUITE(PreferenceStoreBehaviour, Backends);

TYPED_TEST(PreferenceStoreBehaviour, MissingKeysGiveTheDefault) {
  // Inside a typed test the fixture is a base that depends on the template parameter, so its
  // members are found only through this->.
  EXPECT_FALSE(this->store_->HasKey("absent"));
  EXPECT_EQ(this->store_->GetInt("absent", -5), -5);
  EXPECT_EQ(this->store_->GetString("absent", "fallback"), "fallback");
}

TYPED_TEST(PreferenceStoreBehaviour, EveryKeyAndValueRoundTrips) {
  WriteEveryCase(*this->store_);
  ExpectEveryCase(*this->store_);
}

// Kinds are never converted: the text "7" read as an integer gives the default 42, not 7. HasKey
// ignores the kind and still finds both keys.
TYPED_TEST(PreferenceStoreBehaviour, ReadingTheOtherKindGivesTheDefault) {
  this->store_->SetInt("count", 5);
  this->store_->SetString("number text", "7");
  EXPECT_EQ(this->store_->GetString("count", "default"), "default");
  EXPECT_EQ(this->store_->GetInt("number text", 42), 42);
  EXPECT_TRUE(this->store_->HasKey("count"));
  EXPECT_TRUE(this->store_->HasKey("number text"));
}

// A key holds one value of one kind. After each switch the old kind must read as its default, or a
// stale value would survive beside the new one.
TYPED_TEST(PreferenceStoreBehaviour, WritingTheOtherKindReplacesTheKind) {
  PlayerPrefsService& store = *this->store_;
  store.SetInt("key", 3);
  store.SetString("key", "text");
  EXPECT_EQ(store.GetInt("key", -1), -1);
  EXPECT_EQ(store.GetString("key"), "text");
  store.SetInt("key", 9);
  EXPECT_EQ(store.GetString("key", "default"), "default");
  EXPECT_EQ(store.GetInt("key"), 9);
}

// "level1" would be lost if deletion matched by prefix or pattern. Deleting a key that was never
// written must do no harm.
TYPED_TEST(PreferenceStoreBehaviour, DeleteKeyRemovesOnlyThatKey) {
  PlayerPrefsService& store = *this->store_;
  store.SetInt("level", 4);
  store.SetString("level1", "kept");
  store.SetString("it's", "gone");
  store.DeleteKey("level");
  store.DeleteKey("it's");
  store.DeleteKey("never written");
  EXPECT_FALSE(store.HasKey("level"));
  EXPECT_EQ(store.GetInt("level", -1), -1);
  EXPECT_FALSE(store.HasKey("it's"));
  EXPECT_EQ(store.GetString("level1"), "kept");
}

TYPED_TEST(PreferenceStoreBehaviour, DeleteAllEmptiesTheStoreWhichStaysUsable) {
  PlayerPrefsService& store = *this->store_;
  WriteEveryCase(store);
  store.DeleteAll();
  for (const auto& c : kIntCases) EXPECT_FALSE(store.HasKey(c.key)) << c.key;
  for (const auto& c : kTextCases) EXPECT_FALSE(store.HasKey(c.key)) << c.key;
  store.SetInt("after", 1);
  EXPECT_EQ(store.GetInt("after"), 1);
}

TYPED_TEST(PreferenceStoreBehaviour, ABatchStoresEveryWriteInOrder) {
  PlayerPrefsService& store = *this->store_;
  store.SetString("level", "was text");
  PreferenceBatch batch;
  // "level" goes from text to integer within the batch, and type0ItemCount is written twice, 0 and
  // then 2, so a batch applied out of order would leave 0.
  batch.SetInt("level", 4).SetInt("type0ItemCount", 0).SetString("note", "it's").SetInt("type0ItemCount", 2);
  EXPECT_TRUE(store.WriteBatch(batch));
  EXPECT_EQ(store.GetInt("level", -1), 4);
  EXPECT_EQ(store.GetString("level", "default"), "default") << "the batch replaced the kind";
  EXPECT_EQ(store.GetInt("type0ItemCount", -1), 2) << "the later write to a key wins";
  EXPECT_EQ(store.GetString("note"), "it's");
  // An empty batch counts as a success and changes nothing.
  EXPECT_TRUE(store.WriteBatch(PreferenceBatch{}));
  EXPECT_EQ(store.GetInt("level", -1), 4);
}

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  fs::path StorePath() const { return folder_.Path() / "prefs.sqlite3"; }
  // Each call gives a separate store on the same file, which is how the tests compare what one
  // store holds with what has reached the disk.
  std::unique_ptr<PlayerPrefsService> Open() const { return OpenSqlitePreferenceStore(StorePath().string()); }

  TemporaryFolder folder_;
};

TEST_F(SqlitePreferenceStoreTest, ReopenReadsBackEveryValueWrittenInAMissingFolder) {
  // Two folder levels are missing, so the store has to create the whole chain and not just the
  // last folder.
  fs::path nested = folder_.Path() / "not" / "there" / "prefs.sqlite3";
  {
    auto store = OpenSqlitePreferenceStore(nested.string());
    WriteEveryCase(*store);
    store->SetInt("switched", 1);
    store->SetString("switched", "now text");
    store->SetInt("deleted", 2);
    store->DeleteKey("deleted");
  }
  auto reopened = OpenSqlitePreferenceStore(nested.string());
  ExpectEveryCase(*reopened);
  EXPECT_EQ(reopened->GetString("switched"), "now text");
  EXPECT_EQ(reopened->GetInt("switched", -1), -1);
  EXPECT_FALSE(reopened->HasKey("deleted"));
}

// The writer is killed without closing the store: only what each call committed survives.
TEST_F(SqlitePreferenceStoreTest, KilledProcessKeepsEveryWriteThatReturned) {
  pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child must never leave this block: it has its own copy of folder_, whose destructor would
  // delete the folder the parent is about to read.
  if (child == 0) {
    auto store = Open();
    WriteEveryCase(*store);
    store->SetInt("last", 99);
    store->WriteBatch(PreferenceBatch{}.SetInt("batch one", 1).SetInt("batch two", 2));
    // SIGKILL cannot be caught, so no destructor runs and nothing gets flushed at exit. The _exit
    // below is reached only if the signal failed, and the parent's WTERMSIG check then fails the
    // test.
    raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  auto store = Open();
  ExpectEveryCase(*store);
  EXPECT_EQ(store->GetInt("last"), 99);
  EXPECT_EQ(store->GetInt("batch one"), 1);
  EXPECT_EQ(store->GetInt("batch two"), 2);
}

// SQLite refuses the third write of a batch (a trigger planted in the file stands in
// for a full disk): the two writes before it are rolled back, and the store goes on.
TEST_F(SqlitePreferenceStoreTest, ABatchThatFailsMidwayLeavesEveryKeyAsItWas) {
  auto store = Open();
  store->SetInt("currentLevel", 3);
  store->SetInt("type0ItemCount", 2);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    // RAISE(ABORT) undoes only the statement that hit it and leaves the transaction open, so the
    // two earlier writes disappear only if the store itself rolls back.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'refused' "
                           "BEGIN SELECT RAISE(ABORT, 'no room'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  LogCapture log;
  PreferenceBatch batch;
  batch.SetInt("currentLevel", 4).SetInt("type0ItemCount", 0).SetInt("refused", 1).SetInt("after", 1);
  EXPECT_FALSE(store->WriteBatch(batch));

  auto reopened = Open();
  // The store that ran the batch is checked as well as a fresh one, to catch values left in its
  // memory that never reached the file.
  for (PlayerPrefsService* view : {store.get(), reopened.get()}) {
    EXPECT_EQ(view->GetInt("currentLevel"), 3);
    EXPECT_EQ(view->GetInt("type0ItemCount"), 2);
    EXPECT_FALSE(view->HasKey("refused"));
    EXPECT_FALSE(view->HasKey("after"));
  }
  std::vector<std::string> errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The one error line names every key of the batch in the order written, including the one after
  // the refused write, and carries SQLite's own reason.
  EXPECT_THAT(errors[0], HasSubstr("currentLevel, type0ItemCount, refused, after"));
  EXPECT_THAT(errors[0], HasSubstr("no room"));
  store->SetInt("currentLevel", 5);
  EXPECT_EQ(store->PendingWrites(), 0u) << "a refused batch is dropped, not queued";
  EXPECT_EQ(Open()->GetInt("currentLevel"), 5) << "the store writes on after a failed batch";
}

TEST_F(SqlitePreferenceStoreTest, FileHoldsExactlyThePrefsTable) {
  // The temporary store is closed at the end of this statement, before the file's bytes are read.
  Open()->SetInt("k", 1);
  std::string bytes = ReadFile(StorePath());
  size_t first = bytes.find("CREATE TABLE");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(bytes.compare(first, std::string(kCreateTable).size(), kCreateTable), 0);
  EXPECT_EQ(bytes.find("CREATE TABLE", first + 1), std::string::npos);
}

// A small valid store, as written by the game, for tests that damage one.
std::string ValidStoreBytes(const TemporaryFolder& folder) {
  fs::path path = folder.Path() / "source.sqlite3";
  {
    auto store = OpenSqlitePreferenceStore(path.string());
    // 300 values of 100 characters make at least 30,000 bytes, enough for the DamagedPage case,
    // which overwrites 64 bytes from offset 3 * 4096 + 8 = 12,296. In a shorter file that replace
    // would throw.
    for (int i = 0; i < 300; ++i) store->SetString("key " + std::to_string(i), std::string(100, 'v'));
  }
  return ReadFile(path);
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string ReplaceAll(std::string bytes, const std::string& from, const std::string& to) {
  for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
    bytes.replace(at, from.size(), to);
  }
  return bytes;
}

// A plain function pointer is enough because the lambdas below capture nothing. The bytes are made
// when the test runs, since most cases first need a folder to build a valid store in.
struct BrokenFile {
  const char* name;
  std::string (*make)(const TemporaryFolder&);
};
// GoogleTest finds this by argument lookup and prints the case name in failures instead of the
// struct's raw bytes.
void PrintTo(const BrokenFile& file, std::ostream* out) { *out << file.name; }

const BrokenFile kBrokenFiles[] = {
    {"Garbage", [](const TemporaryFolder&) { return std::string("this is not a database\n\x01\x02\xff"); }},
    {"Truncated", [](const TemporaryFolder& f) { std::string b = ValidStoreBytes(f); return b.substr(0, b.size() / 2); }},
    {"DamagedPage", [](const TemporaryFolder& f) { return ValidStoreBytes(f).replace(3 * 4096 + 8, 64, 64, 'Z'); }},
    // Same-length renames inside the stored schema keep the file valid but change its layout.
    {"NoPrefsTable", [](const TemporaryFolder& f) { return ReplaceAll(ValidStoreBytes(f), "prefs", "other"); }},
    {"WrongColumns", [](const TemporaryFolder& f) { return ReplaceAll(ValidStoreBytes(f), "value NOT", "worth NOT"); }},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class SqliteBrokenFileTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(SqliteBrokenFileTest, IsKeptAsideWithAWarningAndAnEmptyStoreOpens) {
  const std::string original = GetParam().make(folder_);
  fs::remove(folder_.Path() / "source.sqlite3");
  WriteFile(StorePath(), original);

  LogCapture log;
  auto store = Open();
  EXPECT_FALSE(store->HasKey("key 1"));
  store->SetInt("fresh", 1);
  // The store is closed before the next open, which must accept the replacement file. A second
  // move aside would show below as two kept copies or two warnings.
  store.reset();
  EXPECT_EQ(Open()->GetInt("fresh"), 1);

  std::vector<fs::path> kept = KeptCopies(folder_.Path());
  ASSERT_EQ(kept.size(), 1u);
  // The copy must match byte for byte: the broken file is set aside, not repaired or rewritten.
  EXPECT_EQ(ReadFile(kept[0]), original);
  std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr(kept[0].string()));
  EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
}

// GoogleTest puts these names into the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, SqliteBrokenFileTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The two opens follow each other directly, so the kept names must differ even for files set aside
// within moments. The contents are compared in any order, as the directory promises none.
TEST_F(SqlitePreferenceStoreTest, ASecondBrokenFileDoesNotOverwriteTheFirstKeptCopy) {
  WriteFile(StorePath(), "first broken file");
  Open();
  WriteFile(StorePath(), "second broken file");
  Open();
  std::vector<fs::path> kept = KeptCopies(folder_.Path());
  ASSERT_EQ(kept.size(), 2u);
  std::vector<std::string> contents = {ReadFile(kept[0]), ReadFile(kept[1])};
  EXPECT_THAT(contents, ::testing::UnorderedElementsAre("first broken file", "second broken file"));
}

// Only std::runtime_error is caught, so an exception of another type escapes and fails the calling
// test. The message has to fit on one line.
void ExpectOpenFailsNaming(const fs::path& path) {
  try {
    OpenSqlitePreferenceStore(path.string());
    ADD_FAILURE() << "opened a store at " << path;
  } catch (const std::runtime_error& error) {
    std::string message = error.what();
    EXPECT_THAT(message, HasSubstr(path.string()));
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST_F(SqlitePreferenceStoreTest, FolderThatCannotBeCreatedThrowsNamingThePath) {
  WriteFile(folder_.Path() / "file", "a file where the folder should be");
  ExpectOpenFailsNaming(folder_.Path() / "file" / "prefs.sqlite3");
}

TEST_F(SqlitePreferenceStoreTest, UnwritableFolderThrowsNamingThePath) {
  fs::path locked = folder_.Path() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Permission bits do not stop a user such as root, for whom the open would succeed, so the test
  // is skipped there.
  if (access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "this user can write into read-only folders";
  ExpectOpenFailsNaming(locked / "prefs.sqlite3");
}

// Counts lines, not occurrences: a line holding the text twice counts once.
int CountContaining(const LogCapture& log, LogLevel level, const std::string& text) {
  std::vector<std::string> lines = log.Texts(level);
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// Another program's connection to the store file, for tests that hold its lock or
// plant rows the game never writes.
class OtherConnection {
 public:
  // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor, hence
  // EXPECT.
  explicit OtherConnection(const fs::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
  ~OtherConnection() { sqlite3_close(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  // A failed ASSERT leaves only Run, so the calling test is marked failed but carries on.
  void Run(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

 private:
  sqlite3* db_ = nullptr;
};

// Several copies of the game opening one fresh folder at once: each opens the store,
// none is refused, and none takes the others' live file for a damaged one.
TEST_F(SqlitePreferenceStoreTest, StoresOpenedAtOnceOnAFreshFolderAllOpenAndNoneIsMovedAside) {
  // Whether the openers really collide depends on timing, so the race is run 20 times, each on a
  // folder that does not exist yet.
  constexpr int kRounds = 20;
  constexpr int kOpeners = 4;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path path = folder_.Path() / ("round" + std::to_string(round)) / "prefs.sqlite3";
    std::vector<pid_t> children;
    for (int opener = 0; opener < kOpeners; ++opener) {
      pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        Log::SetEnabled(false);
        try {
          // The store is a temporary and is closed before _exit, which would skip its destructor.
          OpenSqlitePreferenceStore(path.string())->SetInt("opener" + std::to_string(opener), 1);
        } catch (...) {
          _exit(2);
        }
        _exit(0);
      }
      children.push_back(child);
    }
    // Waiting begins only after all four children are started; waiting inside the first loop would
    // run them one by one with no race at all.
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    EXPECT_THAT(KeptCopies(path.parent_path()), ::testing::IsEmpty()) << "round " << round;
    auto store = OpenSqlitePreferenceStore(path.string());
    for (int opener = 0; opener < kOpeners; ++opener) EXPECT_TRUE(store->HasKey("opener" + std::to_string(opener)));
  }
}

// Another program holds the store's write lock: writes wait in memory, in order, the
// player is told once, and everything lands as soon as the lock is gone.
TEST_F(SqlitePreferenceStoreTest, WritesWhileAnotherProgramHoldsTheLockWaitAndLandInOrder) {
  auto store = Open();
  store->SetInt("type0ItemCount", 2);
  LogCapture log;
  {
    OtherConnection other(StorePath());
    other.Run("BEGIN EXCLUSIVE");
    store->SetInt("type0ItemCount", 3);
    store->SetInt("type0ItemCount", 4);
    // A batch that can only be queued still returns true, unlike one that SQLite refuses.
    EXPECT_TRUE(store->WriteBatch(PreferenceBatch{}.SetInt("currentLevel", 1).SetInt("type0ItemCount", 0)));
    store->SetInt("type0ItemCount", 1);
    store->RetryPendingWrites();
    // Two single writes, one batch and one more write make 4: the batch waits as one entry, so its
    // two writes stay together. The retry just before must not drop anything while the lock is
    // held.
    EXPECT_EQ(store->PendingWrites(), 4u);
    EXPECT_EQ(store->GetInt("type0ItemCount"), 1) << "reads give what is queued";
    EXPECT_EQ(store->GetInt("currentLevel"), 1);
    EXPECT_EQ(CountContaining(log, LogLevel::Error, "progress cannot be saved: the store is locked by another program"), 1);
    other.Run("ROLLBACK");
  }
  EXPECT_EQ(Open()->GetInt("type0ItemCount"), 2) << "nothing is stored while the lock is held";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  store->RetryPendingWrites();
  EXPECT_EQ(store->PendingWrites(), 0u);
  auto reopened = Open();
  // The queue set this key to 3, 4, 0 and 1 in turn, so 1 is left only if the batch landed before
  // the last write.
  EXPECT_EQ(reopened->GetInt("type0ItemCount"), 1);
  EXPECT_EQ(reopened->GetInt("currentLevel"), 1);
  EXPECT_EQ(CountContaining(log, LogLevel::Info, "progress saved again"), 1);
}

// Writes still waiting when the game closes get a last chance at close.
TEST_F(SqlitePreferenceStoreTest, WritesStillWaitingAreStoredWhenTheStoreCloses) {
  auto store = Open();
  {
    OtherConnection other(StorePath());
    other.Run("BEGIN EXCLUSIVE");
    store->SetInt("found", 7);
    other.Run("ROLLBACK");
  }
  // No retry is made after the lock is gone, so closing the store is the only thing that can have
  // stored the value.
  store.reset();
  EXPECT_EQ(Open()->GetInt("found"), 7);
}

// The file is deleted while the game runs: the next write, or the next retry, puts
// every value the game holds into a new file, with one warning.
TEST_F(SqlitePreferenceStoreTest, AStoreDeletedDuringPlayIsWrittenAfreshWithOneWarning) {
  for (bool writeAfterDeleting : {true, false}) {
    SCOPED_TRACE(writeAfterDeleting ? "a write follows" : "no write follows");
    // Clears what the first pass left, the folder included; the store creates it again on opening.
    fs::remove_all(folder_.Path());
    auto store = Open();
    store->SetInt("type0ItemCount", 3);
    store->SetString("LevelData", "[1,2]");
    LogCapture log;
    // SQLite may keep recent changes in the -wal file with its -shm index, so both go along with
    // the main file. Removing one that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(StorePath().string() + suffix);
    if (writeAfterDeleting) store->SetInt("type1ItemCount", 1);
    // In the pass without a write, only this call can notice the missing file and write it anew.
    store->RetryPendingWrites();
    ASSERT_TRUE(fs::exists(StorePath()));
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("type0ItemCount"), 3);
    EXPECT_EQ(reopened->GetString("LevelData"), "[1,2]");
    EXPECT_EQ(reopened->GetInt("type1ItemCount", -1), writeAfterDeleting ? 1 : -1);
    EXPECT_EQ(CountContaining(log, LogLevel::Warning, "was deleted while the game ran"), 1);
    store->SetInt("type0ItemCount", 4);
    EXPECT_EQ(Open()->GetInt("type0ItemCount"), 4) << "the store writes on into the new file";
  }
}

// Rows the game never writes (edited by hand, or by another version): the read gives
// the default with one warning naming the key, and the row stays as it was.
TEST_F(SqlitePreferenceStoreTest, AValueOfTheWrongKindWarnsOnceAndStaysUntouched) {
  struct Odd {
    const char* name;
    // Holds the kind and the value as SQL source, pasted as the last two columns of the INSERT.
    const char* sqlValue;
  };
  // Each row pairs a kind with a value that does not fit it. 1099511627776 is 2 to the 40th, a
  // valid SQLite integer but far above INT_MAX.
  const Odd kOdd[] = {
      {"text", "'int', '3'"}, {"real", "'int', 2.5"}, {"blob", "'int', x'0102'"},
      {"wider than int", "'int', 1099511627776"}, {"string kind", "'string', 3"},
  };
  for (const Odd& odd : kOdd) {
    SCOPED_TRACE(odd.name);
    fs::remove_all(folder_.Path());
    Open()->SetInt("type0ItemCount", 1);
    OtherConnection(StorePath()).Run(std::string("INSERT OR REPLACE INTO prefs VALUES ('currentLevel', ") +
                                      odd.sqlValue + ")");
    const std::string before = ReadFile(StorePath());
    LogCapture log;
    {
      auto store = Open();
      EXPECT_TRUE(store->HasKey("currentLevel"));
      EXPECT_EQ(store->GetInt("currentLevel", -1), -1);
      // The second read must give the default again without adding a second warning.
      EXPECT_EQ(store->GetInt("currentLevel", -1), -1);
      std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_THAT(warnings[0], HasSubstr("currentLevel"));
      // Writing another key must not make the store rewrite or drop the odd row.
      store->SetInt("type0ItemCount", 2);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    // quote() gives the value as an SQL literal, so its type shows in the text: '3' for text, 3
    // for an integer.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT quote(value) FROM prefs WHERE key = 'currentLevel'", -1, &row, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    // Copied into a string because SQLite's pointer is no longer valid once the statement is
    // finalized.
    std::string quoted = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    sqlite3_finalize(row);
    sqlite3_close(db);
    // quote() writes blobs with a capital X while the case spells a small one, so that single form
    // is mapped back before comparing.
    EXPECT_THAT(odd.sqlValue, HasSubstr(quoted == "X'0102'" ? "x'0102'" : quoted));
  }
}

}  // namespace
}  // namespace platform
