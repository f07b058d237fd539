/*
 * Runs the preference store against in-memory databases and real SQLite files in scratch folders.
 * One table pairs a write with what each getter must then return, and another pairs a way of
 * ruining a file with whether opening it moves it aside. The file tests mostly hold a store in an
 * inner scope, so that it is closed before the file is reopened, edited or measured. A log capture
 * starts before the step whose messages count, since one line per problem and silence on healthy
 * files are part of what is checked.
 */
#include "platform/prefs/internal/sqlite_pref_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/log.h"
#include "platform/pref_store.h"
#include "prefs_test_dir.h"

namespace cc {
namespace {

using test::MovedAside;
using test::PrefsTestDir;
using test::ReadAll;
using test::WriteAll;

// Plain == would fail the NaN case, because NaN is unequal to itself, and would accept 0.f for
// -0.f, hiding a lost sign.
bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// ---------------------------------------------------------------------------------------------
// What every read returns after a given write, in the same run and after reopening the file.

struct ReadCase {
  const char* what;
  std::function<void(PrefStore&)> write;
  // The key that is read back, which can differ from the one written: the case test writes
  // "Level1" and reads "level1".
  std::string key;
  bool has;
  // Stays 0 when the key is absent or holds another kind; the string "12" also reads as 0, with no
  // parsing.
  int asInt;
  float asFloat;             // read with no default
  // The default counts only for an absent key. An int 42 read as a float gives 0, not 0.5.
  float asFloatWithDefault;  // read with the default 0.5
  std::string asString;
};

// The table stores it negated, so the sign has to survive as well.
const float kInf = std::numeric_limits<float>::infinity();
// SQLite turns a bound NaN into NULL, which makes this a value that a reopen could easily lose.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The getters never convert between kinds, so each row has a real value in at most one of the int,
// float and string columns. Many rows reuse the key "k", so each case needs a store of its own.
std::vector<ReadCase> ReadCases() {
  return {
      {"absent", [](PrefStore&) {}, "topCombo", false, 0, 0.f, 0.5f, ""},
      {"int", [](PrefStore& s) { s.SetInt("topCombo", 42); }, "topCombo", true, 42, 0.f, 0.f, ""},
      {"stored int zero is present", [](PrefStore& s) { s.SetInt("level3", 0); }, "level3", true, 0,
       0.f, 0.f, ""},
      {"int min", [](PrefStore& s) { s.SetInt("k", INT_MIN); }, "k", true, INT_MIN, 0.f, 0.f, ""},
      {"int max", [](PrefStore& s) { s.SetInt("k", INT_MAX); }, "k", true, INT_MAX, 0.f, 0.f, ""},
      {"float", [](PrefStore& s) { s.SetFloat("SFXVolumeSetting", 0.7f); }, "SFXVolumeSetting",
       true, 0, 0.7f, 0.7f, ""},
      {"float zero is present and beats the default",
       [](PrefStore& s) { s.SetFloat("CameraMovement", 0.f); }, "CameraMovement", true, 0, 0.f, 0.f,
       ""},
      {"float negative zero", [](PrefStore& s) { s.SetFloat("k", -0.f); }, "k", true, 0, -0.f, -0.f,
       ""},
      {"float subnormal", [](PrefStore& s) { s.SetFloat("k", 1e-40f); }, "k", true, 0, 1e-40f,
       1e-40f, ""},
      {"float max", [](PrefStore& s) { s.SetFloat("k", 3.4028235e38f); }, "k", true, 0,
       3.4028235e38f, 3.4028235e38f, ""},
      {"float infinity", [](PrefStore& s) { s.SetFloat("k", -kInf); }, "k", true, 0, -kInf, -kInf,
       ""},
      {"float NaN", [](PrefStore& s) { s.SetFloat("k", kNaN); }, "k", true, 0, kNaN, kNaN, ""},
      {"string", [](PrefStore& s) { s.SetString("enemySpawned", "3;1;4"); }, "enemySpawned", true,
       0, 0.f, 0.f, "3;1;4"},
      {"string that looks like a number is still a string",
       [](PrefStore& s) { s.SetString("k", "12"); }, "k", true, 0, 0.f, 0.f, "12"},
      {"empty string is present", [](PrefStore& s) { s.SetString("enemyTitle", ""); }, "enemyTitle",
       true, 0, 0.f, 0.f, ""},
      {"non-ASCII string",
       [](PrefStore& s) { s.SetString("k", "\xC3\x84 \xE2\x82\xAC \xF0\x9F\x8E\xAE"); }, "k", true,
       0, 0.f, 0.f, "\xC3\x84 \xE2\x82\xAC \xF0\x9F\x8E\xAE"},
      {"key and value full of SQL",
       [](PrefStore& s) { s.SetString("k'); DROP TABLE prefs; --", "'\"; DELETE FROM prefs"); },
       "k'); DROP TABLE prefs; --", true, 0, 0.f, 0.f, "'\"; DELETE FROM prefs"},
      {"empty key", [](PrefStore& s) { s.SetInt("", 5); }, "", true, 5, 0.f, 0.f, ""},
      {"last write wins",
       [](PrefStore& s) {
         // Both writes hit one key, so the second must replace the first row rather than fail or
         // add another.
         s.SetInt("targetLevel", 1);
         s.SetInt("targetLevel", 7);
       },
       "targetLevel", true, 7, 0.f, 0.f, ""},
      {"a write of another kind replaces the kind",
       [](PrefStore& s) {
         // Once the string is stored, GetInt must give 0 and not the earlier 9: the old value goes
         // away with its kind.
         s.SetInt("k", 9);
         s.SetString("k", "nine");
       },
       "k", true, 0, 0.f, 0.f, "nine"},
      {"keys differ by case", [](PrefStore& s) { s.SetInt("Level1", 1); }, "level1", false, 0, 0.f,
       0.5f, ""},
  };
}

// Takes the store as const, so it can run before and after a reopen without changing what is
// checked. The trace names the case and the moment, as the loops share these assertions.
void ExpectReads(const PrefStore& store, const ReadCase& c, const char* when) {
  SCOPED_TRACE(std::string(c.what) + ", " + when);
  EXPECT_EQ(store.HasKey(c.key), c.has);
  EXPECT_EQ(store.GetInt(c.key), c.asInt);
  EXPECT_PRED2(SameFloat, store.GetFloat(c.key), c.asFloat);
  EXPECT_PRED2(SameFloat, store.GetFloat(c.key, 0.5f), c.asFloatWithDefault);
  EXPECT_EQ(store.GetString(c.key), c.asString);
}

TEST(SqlitePrefStoreReads, InMemory) {
  for (const auto& c : ReadCases()) {
    // Each :memory: database is separate and starts empty, so no case sees another's rows.
    SqlitePrefStore store(":memory:");
    c.write(store);
    ExpectReads(store, c, "in memory");
  }
}

TEST(SqlitePrefStoreReads, SurviveReopen) {
  for (const auto& c : ReadCases()) {
    PrefsTestDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    // Covers both opens: neither creating a file nor reopening a healthy one may log anything.
    LogCapture log;
    {
      auto store = PrefStore::Open(path);
      c.write(*store);
      // Reading before the reopen as well tells a write that never worked from one that was not
      // kept on disk.
      ExpectReads(*store, c, "before reopen");
    }
    auto store = PrefStore::Open(path);
    ExpectReads(*store, c, "after reopen");
    EXPECT_THAT(log.lines(), testing::IsEmpty());
  }
}

TEST(SqlitePrefStore, ManyKeysSurviveReopenAndStaySorted) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefStore::Open(path);
    // Values alternate 0 and 1, so odd keys such as level499 hold 1.
    for (int i = 0; i < 500; ++i) store->SetInt("level" + std::to_string(i), i % 2);
  }
  auto store = PrefStore::Open(path);
  int count = 0;
  std::string previous;
  store->ForEach([&](const std::string& key, PrefKind kind, const std::string&) {
    // Strictly less, starting from an empty string, proves both order and absence of duplicates.
    // The order is by bytes, not by number: level10 comes before level2.
    EXPECT_LT(previous, key);
    EXPECT_EQ(kind, PrefKind::Int);
    previous = key;
    ++count;
  });
  EXPECT_EQ(count, 500);
  EXPECT_EQ(store->GetInt("level499"), 1);
}

// The observer and ForEach render values alike, so a trace of writes matches a dump.
TEST(SqlitePrefStore, ObserverSeesEveryWriteAsForEachShowsIt) {
  SqlitePrefStore store(":memory:");
  using Seen = std::tuple<std::string, PrefKind, std::string>;
  std::vector<Seen> writes;
  store.SetWriteObserver([&](std::string_view key, PrefKind kind, const std::string& text) {
    // The key arrives as a view, so it is copied to outlast the call.
    writes.emplace_back(std::string(key), kind, text);
  });
  store.SetString("enemyTitle", "Raiders");
  store.SetInt("RaidersKills", -3);
  // Floats are shown in short form: 0.7f as "0.7" and 1.f as "1", with no trailing digits.
  store.SetFloat("SFXVolumeSetting", 0.7f);
  store.SetFloat("spawnDelay", 1.f);
  store.SetInt("RaidersKills", 4);  // the same value twice still counts as a write
  store.SetInt("RaidersKills", 4);
  EXPECT_THAT(writes, testing::ElementsAre(Seen{"enemyTitle", PrefKind::String, "Raiders"},
                                           Seen{"RaidersKills", PrefKind::Int, "-3"},
                                           Seen{"SFXVolumeSetting", PrefKind::Float, "0.7"},
                                           Seen{"spawnDelay", PrefKind::Float, "1"},
                                           Seen{"RaidersKills", PrefKind::Int, "4"},
                                           Seen{"RaidersKills", PrefKind::Int, "4"}));

  std::vector<Seen> dump;
  // Six writes leave four rows, as RaidersKills was written three times. Capitals sort before
  // small letters in byte order, so SFXVolumeSetting precedes enemyTitle.
  store.ForEach([&](const std::string& key, PrefKind kind, const std::string& text) {
    dump.emplace_back(key, kind, text);
  });
  EXPECT_THAT(dump, testing::ElementsAre(Seen{"RaidersKills", PrefKind::Int, "4"},
                                         Seen{"SFXVolumeSetting", PrefKind::Float, "0.7"},
                                         Seen{"enemyTitle", PrefKind::String, "Raiders"},
                                         Seen{"spawnDelay", PrefKind::Float, "1"}));
}

// After Flush the main file alone holds every write: nothing is left only in the log.
TEST(SqlitePrefStore, FlushMovesEveryWriteIntoTheMainFile) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  auto store = PrefStore::Open(path);
  store->SetFloat("MusicVolumeSetting", 0.25f);
  store->SetString("enemySpawned", "2");
  // Shows that the writes really were in the write-ahead log, so the empty log after Flush means
  // something.
  EXPECT_GT(std::filesystem::file_size(path + "-wal"), 0u);
  store->Flush();
  EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);

  const std::string copy = dir.File("copy.sqlite3");
  // Only the main file is copied, without its log, so the values read from the copy can come from
  // nowhere else.
  std::filesystem::copy_file(path, copy);
  auto copied = PrefStore::Open(copy);
  EXPECT_EQ(copied->GetFloat("MusicVolumeSetting"), 0.25f);
  EXPECT_EQ(copied->GetString("enemySpawned"), "2");
}

// A memory store has no file or log to move, so Flush must leave its values as they were.
TEST(SqlitePrefStore, FlushOfAMemoryStoreDoesNothing) {
  SqlitePrefStore store(":memory:");
  store.SetInt("k", 1);
  store.Flush();
  EXPECT_EQ(store.GetInt("k"), 1);
}

// ---------------------------------------------------------------------------------------------
// Damaged files: moved aside with one log line naming them, and the game goes on with a fresh
// store at the same path.

struct DamageCase {
  const char* what;
  // Gets a path where nothing exists yet and creates the file itself. A failed ASSERT inside
  // returns from this function only, not from the test.
  std::function<void(const std::string& path)> damage;
  bool movedAside;
};

// Gives the same bytes on each call, which lets a test recognise a leftover log by comparing with
// a new call. The bytes run 0, 138, 25 and so on, so they do not start with SQLite's text
// signature.
std::string NonSqlite() {
  std::string bytes;
  for (int i = 0; i < 9000; ++i) bytes += static_cast<char>((i * 7919) % 251);
  return bytes;
}

std::vector<DamageCase> DamageCases() {
  return {
      {"garbage bytes", [](const std::string& p) { WriteAll(p, NonSqlite()); }, true},
      {"garbage bytes with a leftover log",
       [](const std::string& p) {
         WriteAll(p, NonSqlite());
         WriteAll(p + "-wal", NonSqlite());
       },
       true},
      {"text file", [](const std::string& p) { WriteAll(p, "targetLevel=3\n"); }, true},
      {"another program's database",
       [](const std::string& p) {
         // A valid database, so SQLite opens it without complaint; only its contents show that it
         // is not a preference file.
         ASSERT_EQ(PrefsTestDir::Exec(p,
                                      "CREATE TABLE scores(name TEXT, points INT);"
                                      "INSERT INTO scores VALUES('a', 1);"),
                   "");
       },
       true},
      {"our table name with other columns",
       [](const std::string& p) {
         // The table has two columns, where the preference rows inserted further down have three.
         // A matching table name is not enough to be accepted.
         ASSERT_EQ(PrefsTestDir::Exec(p,
                                      "CREATE TABLE prefs(key TEXT, value);"
                                      "PRAGMA application_id = 1128493158;"),
                   "");
       },
       true},
      {"truncated file",
       [](const std::string& p) {
         {
           auto store = PrefStore::Open(p);
           for (int i = 0; i < 300; ++i) {
             // 300 values of 200 characters make about 60,000 bytes, enough for the file to span
             // many pages.
             store->SetString("page" + std::to_string(i), std::string(200, 'a' + i % 26));
           }
         }
         // Measured after the store has closed, when SQLite has folded the log into the main file.
         auto size = std::filesystem::file_size(p);
         ASSERT_GT(size, 16384u);
         // The header survives the cut, but pages it counts on are gone.
         std::filesystem::resize_file(p, size / 2);
       },
       true},
      {"header only",
       [](const std::string& p) {
         {
           auto store = PrefStore::Open(p);
           store->SetInt("k", 1);
         }
         // A SQLite header is exactly 100 bytes, so the signature is intact while not even the
         // first page is whole.
         std::filesystem::resize_file(p, 100);
       },
       true},
      {"an empty file is just a new store", [](const std::string& p) { WriteAll(p, ""); }, false},
  };
}

TEST(SqlitePrefStoreDamage, MovedAsideAndReplacedByAFreshStore) {
  for (const auto& c : DamageCases()) {
    SCOPED_TRACE(c.what);
    PrefsTestDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    c.damage(path);
    // Both this and the log check must come before Open, which replaces the file and can create a
    // log of its own.
    const std::string before = ReadAll(path);
    const bool hadLog = std::filesystem::exists(path + "-wal");

    LogCapture log;
    {
      auto store = PrefStore::Open(path);
      // The header-only case had stored "k", so this also shows that nothing of the damaged file
      // leaks into the fresh store.
      EXPECT_FALSE(store->HasKey("k"));
      store->SetInt("k", 11);
      EXPECT_EQ(store->GetInt("k"), 11);
      // A stale log left beside the fresh file would be replayed into it.
      if (hadLog) {
        EXPECT_FALSE(ReadAll(path + "-wal") == NonSqlite());
      }
    }
    auto aside = MovedAside(dir, "prefs.sqlite3");
    // SQLite takes a zero-length file as an empty database, so that case has nothing to move or
    // report.
    if (!c.movedAside) {
      EXPECT_THAT(log.lines(), testing::IsEmpty());
      EXPECT_THAT(aside, testing::IsEmpty());
    } else {
      // ASSERT rather than EXPECT, because the next checks index the first line.
      ASSERT_EQ(log.lines().size(), 1u) << testing::PrintToString(log.lines());
      EXPECT_THAT(log.lines()[0], testing::HasSubstr(path));
      ASSERT_FALSE(aside.empty());
      EXPECT_THAT(log.lines()[0], testing::HasSubstr(aside[0].string()));
      // The damaged bytes are kept for whoever wants to look at them.
      EXPECT_TRUE(ReadAll(aside[0].string()) == before) << "the moved file was changed";
    }

    // The fresh store is a real file that keeps what was written to it.
    log.Clear();
    // Opening again must find 11 and stay silent: the replacement is healthy and is not moved
    // aside in its turn.
    auto store = PrefStore::Open(path);
    EXPECT_EQ(store->GetInt("k"), 11);
    EXPECT_THAT(log.lines(), testing::IsEmpty());
    EXPECT_EQ(PrefsTestDir::IntegrityCheck(path), "ok");
  }
}

TEST(SqlitePrefStoreDamage, RepeatedDamageKeepsEveryCopy) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    // Overwrites the fresh store left by the round before, so each round has a damaged file to
    // move.
    WriteAll(path, "junk " + std::to_string(i));
    // The returned store is dropped at once, which closes the file before the next round writes
    // over it.
    PrefStore::Open(path);
  }
  // Three moves in quick succession need three different names, or a later copy would replace an
  // earlier one.
  EXPECT_EQ(MovedAside(dir, "prefs.sqlite3").size(), 3u);
  EXPECT_EQ(log.lines().size(), 3u);
}

// Hand-edited rows must not crash or wrap around; the rest of the file still loads.
TEST(SqlitePrefStoreDamage, OddRowsAreClampedOrSkipped) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefStore::Open(path);
    store->SetInt("good", 1);
  }
  // Raw SQL gets past the typed setters. The columns are key, kind and value; the reads below
  // treat kind 0 as int, 1 as float and 2 as string.
  ASSERT_EQ(PrefsTestDir::Exec(path,
                               "INSERT INTO prefs VALUES('big', 0, 5000000000);"
                               "INSERT INTO prefs VALUES('small', 0, -5000000000);"
                               "INSERT INTO prefs VALUES('intAsText', 0, '17');"
                               "INSERT INTO prefs VALUES('floatAsText', 1, 'x');"
                               "INSERT INTO prefs VALUES('unknownKind', 7, 1);"
                               "INSERT INTO prefs VALUES('nullString', 2, NULL);"),
            "");
  LogCapture log;
  auto store = PrefStore::Open(path);
  EXPECT_EQ(store->GetInt("good"), 1);
  // Cutting 5000000000 to 32 bits would give 705032704; the nearest int is expected instead.
  EXPECT_EQ(store->GetInt("big"), INT_MAX);
  EXPECT_EQ(store->GetInt("small"), INT_MIN);
  EXPECT_EQ(store->GetInt("intAsText"), 17);
  EXPECT_EQ(store->GetFloat("floatAsText"), 0.f);
  // A row of unknown kind counts as absent, whereas a NULL string stays present and reads as
  // empty.
  EXPECT_FALSE(store->HasKey("unknownKind"));
  EXPECT_TRUE(store->HasKey("nullString"));
  EXPECT_EQ(store->GetString("nullString"), "");
  // One line covers the whole load and names the odd keys together, rather than one line per row.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], testing::HasSubstr(path));
  for (const char* key : {"\"big\"", "\"small\"", "\"unknownKind\""}) {
    EXPECT_THAT(log.lines()[0], testing::HasSubstr(key));
  }
  EXPECT_THAT(MovedAside(dir, "prefs.sqlite3"), testing::IsEmpty());
}

// A healthy file locked by another process (a second copy of the game) is not ours to move.
TEST(SqlitePrefStoreDamage, FileLockedByAnotherProcessIsLeftAlone) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefStore::Open(path);
    store->SetInt("k", 3);
  }
  sqlite3* other = nullptr;
  // A second connection in this process can stand in for another process, since SQLite locks work
  // between connections.
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // In write-ahead mode BEGIN EXCLUSIVE alone still lets others read. Setting the exclusive
  // locking mode first shuts out readers too, so the store cannot even load.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    auto store = PrefStore::Open(path);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], testing::HasSubstr(path));
    store->SetInt("k", 4);  // kept for this run
    EXPECT_EQ(store->GetInt("k"), 4);
    // The failed open was already reported, so the write that cannot be saved adds no second line.
    EXPECT_EQ(log.lines().size(), 1u);
  }
  // The store above is gone before the lock is released, so it has no chance to save its 4.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_THAT(MovedAside(dir, "prefs.sqlite3"), testing::IsEmpty());
  // The file still holds 3: the value 4 lived only in the store that could not reach the disk.
  EXPECT_EQ(PrefStore::Open(path)->GetInt("k"), 3);
}

// A write the disk refuses is still read back in this run, and logged once, not per write.
TEST(SqlitePrefStoreDamage, RefusedWritesStayReadableAndLogOnce) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  auto store = PrefStore::Open(path);
  store->SetInt("k", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Takes the write lock only. The store opened earlier can still read, but its writes are refused
  // as busy.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  store->SetInt("k", 2);
  store->SetString("s", "kept");
  EXPECT_EQ(store->GetInt("k"), 2);
  EXPECT_EQ(store->GetString("s"), "kept");
  ASSERT_EQ(log.lines().size(), 1u);
  // The single line names "k", the first refused key; the refused write of "s" adds none.
  EXPECT_THAT(log.lines()[0], testing::HasSubstr("\"k\""));
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The same store object must reach the disk again without being reopened.
  store->SetInt("k", 3);  // the disk is back
  store->SetInt("k", 4);
  // Closes the store before the count and the reopen, so that neither recovering nor closing may
  // log a line.
  store.reset();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(PrefStore::Open(path)->GetInt("k"), 4);
}

// A file whose header says a newer writer made it opens read-only: every save would be lost.
// It is moved aside like a damaged file, but what it holds carries over into the fresh store.
TEST(SqlitePrefStoreDamage, ReadOnlyHeaderIsReplacedKeepingItsValues) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefStore::Open(path);
    store->SetInt("level3", 1);
    store->SetString("enemyTitle", "Raptors");
    // Moves the data into the main file before its header is edited, so no log is left to bring
    // the old header back.
    store->Flush();
  }
  {
    // Byte 18 is the file-format write version; above 2 SQLite refuses to write.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Opening for both reading and writing keeps the other bytes. The read version is the next
    // byte and stays as it was, so the contents can still be read.
    f.seekp(18);
    f.put(static_cast<char>(3));
  }
  LogCapture log;
  {
    auto store = PrefStore::Open(path);
    // Read through the fresh store, so the old values were copied over during Open.
    EXPECT_EQ(store->GetInt("level3"), 1);
    EXPECT_EQ(store->GetString("enemyTitle"), "Raptors");
    store->SetInt("level4", 1);
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], testing::HasSubstr("read-only"));
  EXPECT_THAT(MovedAside(dir, "prefs.sqlite3"), testing::SizeIs(1));
  // Reopening proves that the carried-over values were saved in the new file and not just held in
  // memory.
  auto reopened = PrefStore::Open(path);
  EXPECT_EQ(reopened->GetInt("level3"), 1);
  EXPECT_EQ(reopened->GetInt("level4"), 1);
  EXPECT_EQ(reopened->GetString("enemyTitle"), "Raptors");
}

// ---------------------------------------------------------------------------------------------

class ScopedEnv {
 public:
  // No value means the variable is unset, which differs from setting it to an empty string. The
  // old value is copied first, because setenv may invalidate the pointer from getenv.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that did not exist before is removed again rather than left empty, so later tests
  // see the environment unchanged.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // The pointer is kept, not the text, so the name must outlive this object; the uses here pass
  // string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefStoreDefaultPath, FollowsXdgAndCreatesTheFolder) {
  struct Case {
    const char* what;
    std::optional<std::string> xdg;  // relative to the scratch folder unless it starts with '!'
    std::string expected;            // relative to the scratch folder
  };
  const Case cases[] = {
      {"XDG data home", "xdg", "xdg/cretaclash/prefs.sqlite3"},
      {"no XDG data home", std::nullopt, "home/.local/share/cretaclash/prefs.sqlite3"},
      {"empty XDG data home", "!", "home/.local/share/cretaclash/prefs.sqlite3"},
      {"relative XDG data home is ignored", "!relative/data",
       "home/.local/share/cretaclash/prefs.sqlite3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrefsTestDir dir;
    std::optional<std::string> xdg;
    // "xdg" becomes a path in the scratch folder, "!" an empty string, "!relative/data" the
    // relative path as it stands, and no value leaves the variable unset.
    if (c.xdg) xdg = c.xdg->starts_with('!') ? c.xdg->substr(1) : dir.File(*c.xdg);
    // HOME points into the scratch folder too, so the fallback cases never touch the real home.
    ScopedEnv home("HOME", dir.File("home"));
    ScopedEnv data("XDG_DATA_HOME", xdg);
    const std::string path = PrefStore::DefaultPath();
    EXPECT_EQ(path, dir.File(c.expected));
    // Checked before Open, so it is DefaultPath itself that must have created the folders.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path()));
    // The temporary store closes at the end of this statement, before the integrity check opens
    // the file.
    PrefStore::Open(path)->SetInt("k", 1);
    EXPECT_EQ(PrefsTestDir::IntegrityCheck(path), "ok");
  }
}

}  // namespace
}  // namespace cc
