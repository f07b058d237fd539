// Files the store must not give up on or must not touch: a full disk, paths that are not
// store files, and stores in layouts other than the one this build writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "full_disk_vfs.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/prefs/internal/sqlite_pref_store.h"
#include "prefs_test_dir.h"

namespace cc {
namespace {

using test::FullDiskVfs;
using test::MovedAside;
using test::PrefsTestDir;
using test::ReadAll;
using test::WriteAll;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// A store as a player's would be after a few fights, closed cleanly (no log file beside it).
void MakeStore(const std::string& path) {
  auto store = PrefStore::Open(path);
  store->SetInt("level3", 1);
  store->SetInt("RaptorKills", 40);
  store->SetString("enemyTitle", "Raptor");
}

void ExpectStoreValues(const PrefStore& store) {
  EXPECT_EQ(store.GetInt("level3"), 1);
  EXPECT_EQ(store.GetInt("RaptorKills"), 40);
  EXPECT_EQ(store.GetString("enemyTitle"), "Raptor");
}

// Nothing but the store file: no moved-aside copy, no half-built replacement.
void ExpectOnlyTheStore(const PrefsTestDir& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir.root())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "prefs.sqlite3" || name == "prefs.sqlite3-wal" ||
                name == "prefs.sqlite3-shm")
        << name;
  }
}

// ---------------------------------------------------------------------------------------------
// A full disk: the store is kept, read and used; what it refuses is saved once there is room.

TEST(SqlitePrefStoreFullDisk, StoreIsKeptReadAndSavedOnceThereIsRoom) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  MakeStore(path);
  const std::string before = ReadAll(path);
  FullDiskVfs disk;
  disk.SetFull(true);
  LogCapture log;
  {
    // This run ends with the disk still full.
    auto store = PrefStore::Open(path);
    ExpectStoreValues(*store);
    store->SetInt("RaptorKills", 41);
    store->SetInt("level4", 1);
    store->Flush();
    EXPECT_EQ(store->GetInt("RaptorKills"), 41);
    EXPECT_GT(disk.TakeRefusals(), 0);
  }
  ASSERT_THAT(log.lines(), SizeIs(1));
  EXPECT_THAT(log.lines()[0], HasSubstr(path));
  EXPECT_THAT(log.lines()[0], HasSubstr("full"));
  EXPECT_THAT(log.lines()[0], Not(HasSubstr("rollback")));
  EXPECT_TRUE(ReadAll(path) == before) << "the store was changed";
  ExpectOnlyTheStore(dir);

  // The next run finds the disk still full, and room comes back during it.
  log.Clear();
  auto store = PrefStore::Open(path);
  ExpectStoreValues(*store);
  store->SetInt("RaptorKills", 41);
  store->SetInt("level4", 1);
  disk.SetFull(false);
  store->SetString("enemyTitle", "Rex");  // saves the two refused writes with it
  store.reset();
  EXPECT_THAT(log.lines(), SizeIs(1));
  auto reopened = PrefStore::Open(path);
  EXPECT_EQ(reopened->GetInt("RaptorKills"), 41);
  EXPECT_EQ(reopened->GetInt("level4"), 1);
  EXPECT_EQ(reopened->GetString("enemyTitle"), "Rex");
  EXPECT_EQ(PrefsTestDir::IntegrityCheck(path), "ok");
  ExpectOnlyTheStore(dir);
}

// The log line must carry what went wrong, not what a clean-up step said after it.
TEST(SqlitePrefStoreFullDisk, NewStoreIsCreatedOnceThereIsRoom) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  FullDiskVfs disk;
  disk.SetFull(true);
  LogCapture log;
  auto store = PrefStore::Open(path);
  store->SetInt("level1", 1);
  ASSERT_THAT(log.lines(), SizeIs(1));
  EXPECT_THAT(log.lines()[0], HasSubstr("full"));
  EXPECT_THAT(log.lines()[0], Not(HasSubstr("rollback")));
  // At most an empty file was left, which is a store with nothing in it.
  if (std::filesystem::exists(path)) {
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
  }
  disk.SetFull(false);
  store->Flush();
  store.reset();
  EXPECT_EQ(PrefStore::Open(path)->GetInt("level1"), 1);
  EXPECT_THAT(log.lines(), SizeIs(1));
}

// No room even for an empty log file: the store is read without one, and still kept.
TEST(SqlitePrefStoreFullDisk, StoreIsReadWhenNotEvenAnEmptyFileFits) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  MakeStore(path);
  const std::string before = ReadAll(path);
  FullDiskVfs disk;
  disk.SetFull(true);
  disk.SetNoNewFiles(true);
  LogCapture log;
  auto store = PrefStore::Open(path);
  ExpectStoreValues(*store);
  store->SetInt("level4", 1);
  EXPECT_THAT(log.lines(), SizeIs(1));
  EXPECT_TRUE(ReadAll(path) == before) << "the store was changed";
  ExpectOnlyTheStore(dir);
  disk.SetFull(false);
  disk.SetNoNewFiles(false);
  store->Flush();
  store.reset();
  auto reopened = PrefStore::Open(path);
  ExpectStoreValues(*reopened);
  EXPECT_EQ(reopened->GetInt("level4"), 1);
}

// A damaged file is replaced only once its replacement is on disk: a full disk leaves it be.
TEST(SqlitePrefStoreFullDisk, DamagedStoreStaysUntilAFreshOneFits) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  WriteAll(path, std::string(4096, '\x5a'));
  FullDiskVfs disk;
  disk.SetFull(true);
  {
    LogCapture log;
    auto store = PrefStore::Open(path);
    store->SetInt("level1", 1);
    EXPECT_EQ(store->GetInt("level1"), 1);
    EXPECT_THAT(log.lines(), SizeIs(1));
  }
  EXPECT_EQ(ReadAll(path), std::string(4096, '\x5a'));
  ExpectOnlyTheStore(dir);
  disk.SetFull(false);
  LogCapture log;
  PrefStore::Open(path)->SetInt("level1", 1);
  EXPECT_THAT(MovedAside(dir, "prefs.sqlite3"), SizeIs(1));
  EXPECT_EQ(PrefStore::Open(path)->GetInt("level1"), 1);
}

// ---------------------------------------------------------------------------------------------
// Paths that are not store files are never renamed, replaced or written.

struct PathCase {
  const char* what;
  std::function<void(const PrefsTestDir&, const std::string& path)> make;
};

TEST(SqlitePrefStorePaths, NothingButARegularFileIsTouched) {
  const PathCase cases[] = {
      {"a folder",
       [](const PrefsTestDir&, const std::string& p) {
         std::filesystem::create_directory(p);
         WriteAll(p + "/inside", "x");
       }},
      {"a pipe",
       [](const PrefsTestDir&, const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to a folder",
       [](const PrefsTestDir& d, const std::string& p) {
         std::filesystem::create_directory(d.File("folder"));
         std::filesystem::create_symlink(d.File("folder"), p);
       }},
      // The device node itself is never at risk here: a faulty store would rename the link.
      {"a link to a device",
       [](const PrefsTestDir&, const std::string& p) {
         std::filesystem::create_symlink("/dev/null", p);
       }},
      {"a link to nothing",
       [](const PrefsTestDir& d, const std::string& p) {
         std::filesystem::create_symlink(d.File("missing"), p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrefsTestDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    c.make(dir, path);
    struct stat before, after;
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    EXPECT_THAT(PrefStore::Refusal(path), HasSubstr(path));

    LogCapture log;
    {
      SqlitePrefStore store(path);
      store.SetInt("level1", 1);
      EXPECT_EQ(store.GetInt("level1"), 1);
      EXPECT_FALSE(store.saves());
      store.Flush();
    }
    ASSERT_THAT(log.lines(), SizeIs(1));
    EXPECT_THAT(log.lines()[0], HasSubstr(path));
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_THAT(MovedAside(dir, "prefs.sqlite3"), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    if (c.what == std::string("a folder")) {
      EXPECT_EQ(ReadAll(path + "/inside"), "x");
    }
    if (c.what == std::string("a link to nothing")) {
      EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
    }
  }
}

// A link to a store is followed: the link stays, the file it names is the store, and that is
// what a damaged store's move aside renames.
TEST(SqlitePrefStorePaths, LinkToAStoreIsFollowed) {
  PrefsTestDir dir;
  const std::string real = dir.File("real.sqlite3");
  const std::string link = dir.File("prefs.sqlite3");
  WriteAll(real, "");
  std::filesystem::create_symlink(real, link);
  EXPECT_EQ(PrefStore::Refusal(link), "");
  LogCapture log;
  PrefStore::Open(link)->SetInt("level1", 1);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(PrefStore::Open(real)->GetInt("level1"), 1);

  WriteAll(real, "damaged");
  PrefStore::Open(link)->SetInt("level2", 1);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_THAT(MovedAside(dir, "real.sqlite3"), SizeIs(1));
  EXPECT_EQ(PrefStore::Open(real)->GetInt("level2"), 1);
  EXPECT_THAT(log.lines(), SizeIs(1));
}

// What a path the player named may be. Refused files would be moved aside as damaged, and they
// are nothing of ours.
TEST(PrefStoreRefusal, OnlyOurStoresAndUnclaimedDatabasesAreTaken) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    bool refused;
  };
  const Case cases[] = {
      {"no file yet", [](const std::string&) {}, false},
      {"an empty file", [](const std::string& p) { WriteAll(p, ""); }, false},
      {"our store", [](const std::string& p) { MakeStore(p); }, false},
      {"our store, damaged past its header",
       [](const std::string& p) {
         MakeStore(p);
         std::filesystem::resize_file(p, 1000);
       },
       false},
      {"a database of no particular program",
       [](const std::string& p) {
         ASSERT_EQ(PrefsTestDir::Exec(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind, value)"),
                   "");
       },
       false},
      {"another program's database",
       [](const std::string& p) {
         ASSERT_EQ(PrefsTestDir::Exec(p, "CREATE TABLE t(x); PRAGMA application_id = 7;"), "");
       },
       true},
      {"a text file", [](const std::string& p) { WriteAll(p, "my notes\n"); }, true},
      {"a few bytes", [](const std::string& p) { WriteAll(p, "SQLite"); }, true},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrefsTestDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    {
      Log::SetQuiet(true);
      c.make(path);
      Log::SetQuiet(false);
    }
    const std::string why = PrefStore::Refusal(path);
    if (c.refused) {
      EXPECT_THAT(why, HasSubstr(path));
    } else {
      EXPECT_EQ(why, "");
    }
  }
  EXPECT_EQ(PrefStore::Refusal(":memory:"), "");
}

// ---------------------------------------------------------------------------------------------
// Other layouts: a newer build's store, or our table made by other hands. This build reads
// prefs(key, kind, value), writes only those columns, and keeps everything else as it is.

struct LayoutCase {
  const char* what;
  std::string sql;    // makes the file, rows included
  std::string check;  // a query whose one cell must read "kept" after this build wrote to it
};

const std::string kRows =
    "INSERT INTO prefs(key, kind, value) VALUES('level3', 0, 1), ('RaptorKills', 0, 40),"
    " ('enemyTitle', 2, 'Raptor');";
const std::string kOurs = "PRAGMA application_id = 1128493158;";
const std::string kTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value";

std::string QueryCell(const std::string& path, const std::string& sql) {
  std::string cell = "(no row)";
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    cell = text ? text : "(null)";
  } else {
    cell = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return cell;
}

TEST(SqlitePrefStoreLayouts, ReadsWhatItUnderstandsAndKeepsTheRest) {
  const LayoutCase cases[] = {
      {"an extra column", kOurs + kTable + ", note TEXT DEFAULT 'kept') WITHOUT ROWID;" + kRows,
       "SELECT note FROM prefs WHERE key = 'RaptorKills'"},
      {"an extra table",
       kOurs + kTable + ") WITHOUT ROWID;" + kRows +
           "CREATE TABLE replays(name TEXT); INSERT INTO replays VALUES('kept');",
       "SELECT name FROM replays"},
      {"our table with no application id", kTable + ") WITHOUT ROWID;" + kRows, "SELECT 'kept'"},
      {"a newer layout number",
       kOurs + "PRAGMA user_version = 3;" + kTable + ", added INTEGER) WITHOUT ROWID;" + kRows,
       "SELECT CASE WHEN user_version = 3 THEN 'kept' END FROM pragma_user_version"},
      {"a rowid table in a rollback-journal file", kOurs + kTable + ");" + kRows, "SELECT 'kept'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrefsTestDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    ASSERT_EQ(PrefsTestDir::Exec(path, c.sql), "");
    LogCapture log;
    {
      auto store = PrefStore::Open(path);
      ExpectStoreValues(*store);
      store->SetInt("RaptorKills", 41);  // an existing row
      store->SetInt("level4", 1);        // a new one
    }
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_THAT(MovedAside(dir, "prefs.sqlite3"), IsEmpty());
    EXPECT_EQ(QueryCell(path, c.check), "kept");
    auto store = PrefStore::Open(path);
    EXPECT_EQ(store->GetInt("RaptorKills"), 41);
    EXPECT_EQ(store->GetInt("level4"), 1);
    EXPECT_EQ(store->GetString("enemyTitle"), "Raptor");
  }
}

// A newer build's store whose values this build cannot read is not this build's to replace:
// it stays exactly as it is, and this run's values are not saved into it.
TEST(SqlitePrefStoreLayouts, NewerStoreItCannotReadIsLeftAlone) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  ASSERT_EQ(PrefsTestDir::Exec(path, kOurs + "PRAGMA user_version = 2;"
                                             "CREATE TABLE prefs(key TEXT PRIMARY KEY, data BLOB);"
                                             "INSERT INTO prefs VALUES('level3', x'0101');"),
            "");
  const std::string before = ReadAll(path);
  LogCapture log;
  {
    SqlitePrefStore store(path);
    EXPECT_FALSE(store.saves());
    store.SetInt("level1", 1);
    EXPECT_EQ(store.GetInt("level1"), 1);
    store.Flush();
  }
  ASSERT_THAT(log.lines(), SizeIs(1));
  EXPECT_THAT(log.lines()[0], HasSubstr("newer"));
  EXPECT_TRUE(ReadAll(path) == before) << "the newer store was changed";
  ExpectOnlyTheStore(dir);
}

// Our application id on a table this build never made, with no newer layout number: damaged.
// It goes aside as it was, and so does anything else that carries no store.
TEST(SqlitePrefStoreLayouts, OurIdOnAnUnreadableTableIsMovedAside) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  ASSERT_EQ(PrefsTestDir::Exec(path, kOurs + "CREATE TABLE prefs(key TEXT, v);"), "");
  LogCapture log;
  PrefStore::Open(path)->SetInt("level1", 1);
  EXPECT_THAT(log.lines(), SizeIs(1));
  EXPECT_THAT(MovedAside(dir, "prefs.sqlite3"), SizeIs(1));
  EXPECT_EQ(PrefStore::Open(path)->GetInt("level1"), 1);
}

}  // namespace
}  // namespace cc
