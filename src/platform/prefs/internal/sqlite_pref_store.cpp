#include "platform/prefs/internal/sqlite_pref_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/internal/file_sync.h"
#include "platform/internal/float_text.h"
#include "platform/log.h"

namespace cc {
namespace {

constexpr const char* kMemory = ":memory:";
// Written into the file header so that another program's SQLite file is not taken for ours.
constexpr int kApplicationId = 0x43437066;
// The layout this build writes, kept in the header's user version. A newer build that changes
// the layout stamps a higher number; this build then reads prefs(key, kind, value) if it is
// still there, writes only those columns, and leaves every other table and column alone.
constexpr int kLayout = 0;

constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"  // a PrefKind
    "  value"                   // no declared type: SQLite keeps what was bound
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1128493158;";
static_assert(kApplicationId == 1128493158);

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// What stands between a file and its use as the store, in the order the store deals with it.
enum class Fault {
  None,
  Unavailable,  // cannot be opened, read or written now: kept as it is
  Busy,         // held by another process: kept as it is
  Newer,        // a newer build's layout this one cannot read: kept as it is
  Damaged,      // moved aside; what could be read goes into a fresh store
  Foreign,      // another program's file: moved aside
  Unwritable,   // ours and readable, but SQLite will never write it: moved aside, values kept
};

// The disk, the permissions or another process say no for now; any other error is the file's.
Fault FaultOf(int rc) {
  if (rc == SQLITE_IOERR_CORRUPTFS) return Fault::Damaged;
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Fault::Busy;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
      return Fault::Unavailable;
    default:
      return Fault::Damaged;
  }
}

// SQLite's message and code, and for a file-system failure what the system said (a full disk
// shows as "disk I/O error" otherwise). Taken at once: any later call on `db` replaces it.
std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  text += " [" + std::to_string(rc) + "]";
  const int primary = rc & 0xff;
  if (db && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)) {
    if (const int e = sqlite3_system_errno(db); e != 0)
      text += ": " + std::string(std::strerror(e));
  }
  return text;
}

// Runs a statement returning one text cell (a pragma or a count).
int QueryOne(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      *out = text ? text : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out->clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

// The column names of the prefs table (none when the table is missing).
int PrefsColumns(sqlite3* db, std::set<std::string>* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
  out->clear();
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    out->insert(name ? name : "");
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Joined(const std::set<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

std::string ValueText(const std::variant<int, float, std::string>& value) {
  switch (value.index()) {
    case 0:
      return std::to_string(std::get<0>(value));
    case 1:
      return ShortestFloatText(std::get<1>(value));
    default:
      return std::get<2>(value);
  }
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool NonEmpty(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

constexpr const char* kSideFiles[] = {"-wal", "-journal", "-shm"};

// Renames `path` and its SQLite side files to `<path>.corrupt-<unix seconds>[-n]`. A stale
// write-ahead log must not stay behind: SQLite would replay it into the fresh file.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  std::string base =
      path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  *aside = base;
  for (int n = 1; Exists(*aside); ++n) *aside = base + "-" + std::to_string(n);
  // Checked again right before: nothing but a regular file is ever renamed.
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "it is no longer a regular file";
    return false;
  }
  if (std::rename(path.c_str(), aside->c_str()) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  for (const char* suffix : kSideFiles) {
    std::string side = path + suffix;
    if (!Exists(side)) continue;
    if (std::rename(side.c_str(), (*aside + suffix).c_str()) != 0 &&
        std::remove(side.c_str()) != 0) {
      *error = side + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Removes a half-built store and its side files; only regular files are ever removed.
void RemoveStoreFiles(const std::string& path) {
  for (const std::string& p : {path, path + "-wal", path + "-journal", path + "-shm"}) {
    struct stat st;
    if (lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(p.c_str());
  }
}

// The file a store path names: itself, or what a link points at (SQLite keeps its side files
// beside the target, and a link is never renamed). "" with `why` when it is not a regular file.
std::string ResolveFile(const std::string& path, std::string* why) {
  struct stat ls, st;
  if (lstat(path.c_str(), &ls) != 0) return path;
  if (S_ISREG(ls.st_mode)) return path;
  if (!S_ISLNK(ls.st_mode)) {
    *why = S_ISDIR(ls.st_mode) ? "is a folder, not a file" : "is not a regular file";
    return "";
  }
  if (stat(path.c_str(), &st) != 0) {
    *why = "is a link to nothing";
    return "";
  }
  if (!S_ISREG(st.st_mode)) {
    *why = S_ISDIR(st.st_mode) ? "is a link to a folder" : "is a link to something not a file";
    return "";
  }
  std::error_code ec;
  auto target = std::filesystem::canonical(path, ec);
  if (ec) {
    *why = "is a link that cannot be followed (" + ec.message() + ")";
    return "";
  }
  return target.string();
}

// A file URI for read-only opens, with the characters URIs give a meaning escaped.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

// Reads every row of prefs into `values`. Hand-edited rows are repaired or skipped, and all of
// them described in `odd`. Returns SQLITE_DONE when every row was read.
int ReadRows(sqlite3* db, Values* values, std::string* odd) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
  int oddCount = 0;
  auto note = [&](const std::string& what) {
    if (++oddCount <= 5) *odd += (odd->empty() ? "" : "; ") + what;
  };
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(select);
    if (rc != SQLITE_ROW) break;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (!key) {
      note("a row without a key, skipped");
      continue;
    }
    std::string name(key, sqlite3_column_bytes(select, 0));
    switch (sqlite3_column_int(select, 1)) {
      case static_cast<int>(PrefKind::Int): {
        // Clamped rather than wrapped: a hand-edited value beyond 32 bits stays on its side.
        const auto v = sqlite3_column_int64(select, 2);
        const auto clamped = std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max());
        if (clamped != v) note("\"" + name + "\" beyond 32 bits, clamped");
        (*values)[name] = static_cast<int>(clamped);
        break;
      }
      case static_cast<int>(PrefKind::Float):
        // SQLite stores a NaN as NULL.
        (*values)[name] = sqlite3_column_type(select, 2) == SQLITE_NULL
                              ? std::numeric_limits<float>::quiet_NaN()
                              : static_cast<float>(sqlite3_column_double(select, 2));
        break;
      case static_cast<int>(PrefKind::String): {
        const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        (*values)[name] = s ? std::string(s, sqlite3_column_bytes(select, 2)) : std::string();
        break;
      }
      default:
        note("\"" + name + "\" of unknown kind " + std::to_string(sqlite3_column_int(select, 1)) +
             ", skipped");
    }
  }
  sqlite3_finalize(select);
  if (oddCount > 5) *odd += " and " + std::to_string(oddCount - 5) + " more";
  return rc;
}

struct Attempt {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  Fault fault = Fault::None;
  std::string why;
  bool complete = false;  // every value the file holds was read
};

// Opens `file` as the store. With `values` the file is checked and every row read into it
// (the rows of a damaged file too, as far as they go); without, it is only checked to still be
// a store (a reopen to save). `exclusive` keeps the log's index in memory instead of in the
// -shm file, which a full disk cannot grow. Nothing is written before the file is known to be
// ours, so a file that is not is moved aside exactly as it was found.
Attempt OpenStore(const std::string& file, bool exclusive, Values* values, std::string* odd) {
  Attempt a;
  sqlite3* db = nullptr;
  auto fail = [&](int rc) {
    a.fault = FaultOf(rc);
    a.why = ErrorText(db, rc);
    sqlite3_close_v2(db);
    return a;
  };
  auto refuse = [&](Fault f, std::string why) {
    a.fault = f;
    a.why = std::move(why);
    sqlite3_close_v2(db);
    return a;
  };
  int rc = sqlite3_open_v2(
      file.c_str(), &db,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
      nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  // Long enough to ride out another process's checkpoint, short enough not to freeze a fight.
  sqlite3_busy_timeout(db, 500);
  if (exclusive && (rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr,
                                      nullptr)) != SQLITE_OK)
    return fail(rc);

  std::string text, damage;
  if (values) {
    if ((rc = QueryOne(db, "PRAGMA quick_check", &text)) != SQLITE_OK) return fail(rc);
    if (text != "ok") damage = "integrity check: " + text;
  }
  if ((rc = QueryOne(db, "SELECT count(*) FROM sqlite_schema", &text)) != SQLITE_OK)
    return damage.empty() ? fail(rc) : refuse(Fault::Damaged, damage);
  const bool fresh = text == "0";
  bool createTable = fresh;
  if (!fresh) {
    std::string appId, layout;
    std::set<std::string> columns;
    if ((rc = QueryOne(db, "PRAGMA application_id", &appId)) != SQLITE_OK ||
        (rc = QueryOne(db, "PRAGMA user_version", &layout)) != SQLITE_OK ||
        (rc = PrefsColumns(db, &columns)) != SQLITE_OK)
      return damage.empty() ? fail(rc) : refuse(Fault::Damaged, damage);
    const bool ours = appId == std::to_string(kApplicationId);
    const bool ourColumns = columns.count("key") && columns.count("kind") && columns.count("value");
    if (!ours && appId != "0")
      return refuse(Fault::Foreign, "not a preference store: application id " + appId);
    if (!ourColumns) {
      if (!damage.empty()) return refuse(Fault::Damaged, damage);
      if (std::atoll(layout.c_str()) > kLayout)
        return refuse(Fault::Newer, "written by a newer version of the game (layout " + layout +
                                        ") with prefs(" + Joined(columns) + ")");
      if (columns.empty() && !ours)
        return refuse(Fault::Foreign, "not a preference store: no prefs table");
      if (!columns.empty())
        return refuse(ours ? Fault::Damaged : Fault::Foreign,
                      "unexpected schema: prefs(" + Joined(columns) + ")");
      createTable = true;  // ours, with other tables only: ours is added beside them
    }
  }
  if (values && !createTable) {
    rc = ReadRows(db, values, odd);
    if (!damage.empty()) return refuse(Fault::Damaged, damage);
    if (rc != SQLITE_DONE) return fail(rc);
  }
  if (!damage.empty()) return refuse(Fault::Damaged, damage);
  a.complete = true;

  // From here on the file may be written.
  if (!fresh && sqlite3_db_readonly(db, "main") == 1) {
    // No permission to write is a state of the disk; a header that makes SQLite hold a file
    // we may write read-only (a newer file format) stays so for good.
    if (::access(file.c_str(), W_OK) != 0)
      return refuse(Fault::Unavailable,
                    "it cannot be written (" + std::string(std::strerror(errno)) + ")");
    return refuse(Fault::Unwritable, "it opens read-only");
  }
  // WAL: a commit is one append to the log, and a killed process leaves the file consistent.
  if ((rc = QueryOne(db, "PRAGMA journal_mode = WAL", &text)) != SQLITE_OK) return fail(rc);
  if (text != "wal") return refuse(Fault::Unavailable, "journal mode stayed " + text);
  // NORMAL under WAL: a committed write survives the process being killed; only a power cut
  // can lose the latest ones, and Flush() syncs for the writes that must survive even that.
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) !=
      SQLITE_OK)
    return fail(rc);
  if (createTable) {
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchemaSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      a.fault = FaultOf(rc);
      a.why = ErrorText(db, rc);
      // A failed COMMIT may already have ended the transaction.
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close_v2(db);
      return a;
    }
  }
  sqlite3_stmt* upsert = nullptr;
  rc = sqlite3_prepare_v3(db, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  if (rc != SQLITE_OK) {
    // Readable, but a hand-made table without a unique key takes no upsert.
    return (rc & 0xff) == SQLITE_ERROR ? refuse(Fault::Unwritable, ErrorText(db, rc)) : fail(rc);
  }
  a.db = db;
  a.upsert = upsert;
  return a;
}

// As OpenStore, and on a disk that cannot grow the -shm file once more with its index in
// memory.
Attempt OpenWithFallback(const std::string& file, Values* values, std::string* odd) {
  Values first;
  std::string firstOdd;
  Attempt a = OpenStore(file, false, values ? &first : nullptr, &firstOdd);
  if (a.fault == Fault::Unavailable) {
    Values second;
    std::string secondOdd;
    Attempt b = OpenStore(file, true, values ? &second : nullptr, &secondOdd);
    if (b.fault == Fault::None || (b.complete && !a.complete)) {
      if (values) *values = std::move(second);
      *odd = std::move(secondOdd);
      return b;
    }
  }
  if (values) *values = std::move(first);
  *odd = std::move(firstOdd);
  return a;
}

// Reads a store that cannot be opened for writing. True when something was read; `complete`
// tells whether that is all the file holds.
bool ReadOnly(const std::string& file, Values* values, bool* complete) {
  // First with the write-ahead log, then the main file alone.
  for (const char* query : {"mode=ro", "immutable=1"}) {
    sqlite3* db = nullptr;
    const std::string uri = FileUri(file, query);
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string appId, odd;
    Values read;
    if (rc == SQLITE_OK) rc = QueryOne(db, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK && (appId == std::to_string(kApplicationId) || appId == "0"))
      rc = ReadRows(db, &read, &odd);
    sqlite3_close_v2(db);
    if (rc == SQLITE_DONE) {
      *values = std::move(read);
      *complete = query[0] == 'm' || !NonEmpty(file + "-wal");
      return true;
    }
  }
  return false;
}

// Writes a complete store holding `values` at `path`, or nothing at all.
bool BuildStore(const std::string& path, const Values& values, std::string* error) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *error = path + " is in the way";
    return false;
  }
  RemoveStoreFiles(path);
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  // No journal and no syncs while it is built: a half-built file is never renamed into place,
  // so one sync of the finished file is all the safety it needs. It is switched to WAL after.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                      nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchemaSql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                            &insert, nullptr);
  for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
    sqlite3_bind_text(insert, 1, it->first.data(), static_cast<int>(it->first.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, static_cast<int>(it->second.index()));
    if (const int* i = std::get_if<int>(&it->second)) {
      sqlite3_bind_int(insert, 3, *i);
    } else if (const float* f = std::get_if<float>(&it->second)) {
      sqlite3_bind_double(insert, 3, *f);
    } else {
      const auto& s = std::get<std::string>(it->second);
      sqlite3_bind_text(insert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    rc = sqlite3_step(insert);
    rc = rc == SQLITE_DONE ? sqlite3_reset(insert) : rc;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  std::string mode;
  if (rc == SQLITE_OK) rc = QueryOne(db, "PRAGMA journal_mode = WAL", &mode);
  if (rc == SQLITE_OK && mode != "wal") rc = SQLITE_IOERR;
  if (rc != SQLITE_OK) *error = ErrorText(db, rc);
  sqlite3_finalize(insert);
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
    rc = SQLITE_IOERR;
    *error = "closing it failed";
  }
  // A clean close leaves no log behind; one that stayed means the checkpoint did not finish.
  if (rc == SQLITE_OK && NonEmpty(path + "-wal")) {
    rc = SQLITE_IOERR;
    *error = "its log could not be merged";
  }
  if (rc == SQLITE_OK && !SyncFile(path)) {
    rc = SQLITE_IOERR;
    *error = "it could not be synced to disk (" + std::string(std::strerror(errno)) + ")";
  }
  if (rc != SQLITE_OK) {
    RemoveStoreFiles(path);
    return false;
  }
  return true;
}

}  // namespace

std::string SqlitePrefStore::Refusal(const std::string& path) {
  if (path == kMemory) return "";
  std::string why;
  const std::string file = ResolveFile(path, &why);
  if (file.empty()) return path + " " + why;
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";  // absent (it is created), or not readable (the store keeps it as it is)
  char header[100] = {};
  in.read(header, sizeof header);
  const auto got = in.gcount();
  if (got == 0) return "";
  if (got < static_cast<std::streamsize>(sizeof header) ||
      std::memcmp(header, "SQLite format 3", 16) != 0)
    return path + " is not a preference store (nor any SQLite database)";
  // Big-endian at offset 68.
  const auto* b = reinterpret_cast<const unsigned char*>(header + 68);
  const uint32_t appId = (uint32_t{b[0]} << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
  if (appId != 0 && appId != static_cast<uint32_t>(kApplicationId))
    return path + " is another program's database (application id " + std::to_string(appId) + ")";
  return "";
}

SqlitePrefStore::SqlitePrefStore(const std::string& path) : path_(path) {
  if (path == kMemory) return;
  const std::string line = "Preference store " + path;
  std::string why;
  file_ = ResolveFile(path, &why);
  if (file_.empty()) {
    Log::Error(line + " " + why + "; it is left as it is, and values are kept only for this run");
    return;
  }
  const bool existed = Exists(file_);
  if (!existed) {
    std::error_code ec;
    auto parent = std::filesystem::path(file_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  }

  Values values;
  std::string odd;
  Attempt a = OpenWithFallback(file_, &values, &odd);
  if (!odd.empty()) Log::Error(line + ": odd rows: " + odd);
  switch (a.fault) {
    case Fault::None:
      db_ = a.db;
      upsert_ = a.upsert;
      cache_ = std::move(values);
      return;
    case Fault::Unavailable:
    case Fault::Busy: {
      cache_ = std::move(values);
      bool complete = a.complete || !existed;
      // Another process's file is not read behind its back; a disk that refuses only writes
      // may still give up the values.
      if (!complete && a.fault == Fault::Unavailable && ReadOnly(file_, &values, &complete))
        cache_ = std::move(values);
      // A file not read to the end must not be written: a counter read as 0 would be saved
      // over the real one.
      retry_ = complete;
      failing_ = true;
      std::string l = line;
      if (!existed) {
        l += " could not be created (" + a.why + ")";
      } else {
        l += a.fault == Fault::Busy ? " is in use by another process (" : " cannot be used now (";
        l += a.why + "); it is kept as it is";
      }
      if (!cache_.empty()) l += ", its " + std::to_string(cache_.size()) + " values read";
      l += retry_ ? "; writes are saved once the file takes them"
                  : "; values are kept only for this run";
      Log::Error(l);
      return;
    }
    case Fault::Newer:
      cache_ = std::move(values);
      Log::Error(line + " was " + a.why +
                 "; it is kept as it is, and values are kept only for this run");
      return;
    case Fault::Damaged:
    case Fault::Foreign:
    case Fault::Unwritable:
      Replace(a.why, std::move(values));
      return;
  }
}

// Moves the file aside for a fresh store holding `keep`. The fresh store is built beside it
// first, so a disk that cannot take it leaves the old file where it was.
void SqlitePrefStore::Replace(const std::string& why, Values&& keep) {
  std::string line = "Preference store " + path_ + " is unreadable (" + why + ")";
  const std::string fresh = file_ + ".new";
  std::string aside, error;
  cache_ = std::move(keep);
  if (!BuildStore(fresh, cache_, &error)) {
    Log::Error(line + "; a fresh store could not be written (" + error +
               "), so it is kept as it is, and values are kept only for this run");
    return;
  }
  if (!MoveAside(file_, &aside, &error)) {
    RemoveStoreFiles(fresh);
    Log::Error(line + " and could not be moved aside (" + error +
               "); values are kept only for this run");
    return;
  }
  if (std::rename(fresh.c_str(), file_.c_str()) != 0) {
    error = std::strerror(errno);
    std::rename(aside.c_str(), file_.c_str());
    RemoveStoreFiles(fresh);
    Log::Error(line + " and a fresh store could not take its place (" + error +
               "); values are kept only for this run");
    return;
  }
  SyncFolderOf(file_);
  dirSynced_ = true;
  line += "; moved it to " + aside + " and started a fresh store";
  if (!cache_.empty()) line += " holding its " + std::to_string(cache_.size()) + " readable values";
  Values reread;
  std::string odd;
  Attempt a = OpenWithFallback(file_, &reread, &odd);
  if (a.fault == Fault::None) {
    db_ = a.db;
    upsert_ = a.upsert;
  } else {
    retry_ = a.complete;
    failing_ = true;
    line += ", which cannot be used now (" + a.why + ")";
  }
  Log::Error(line);
}

SqlitePrefStore::~SqlitePrefStore() {
  sqlite3_finalize(upsert_);
  // The last connection to close checkpoints the log into the main file.
  sqlite3_close_v2(db_);
}

bool SqlitePrefStore::Reopen(std::string* error) {
  std::string why;
  if (ResolveFile(path_, &why) != file_) {
    retry_ = false;
    *error = path_ + " " + (why.empty() ? "is another file now" : why);
    return false;
  }
  std::string odd;
  Attempt a = OpenWithFallback(file_, nullptr, &odd);
  if (a.fault != Fault::None) {
    // The file has become something this run must not write into.
    if (a.fault != Fault::Unavailable && a.fault != Fault::Busy) retry_ = false;
    *error = a.why;
    return false;
  }
  db_ = a.db;
  upsert_ = a.upsert;
  return true;
}

int SqlitePrefStore::GetInt(std::string_view key) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return 0;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : 0;
}

float SqlitePrefStore::GetFloat(std::string_view key, float absent) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return absent;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : 0.f;
}

std::string SqlitePrefStore::GetString(std::string_view key) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

bool SqlitePrefStore::HasKey(std::string_view key) const {
  return cache_.contains(key);
}

void SqlitePrefStore::SetInt(std::string_view key, int value) {
  Write(key, value);
}
void SqlitePrefStore::SetFloat(std::string_view key, float value) {
  Write(key, value);
}
void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
  Write(key, std::string(value));
}

bool SqlitePrefStore::Upsert(const std::string& key, const Value& value, std::string* error) {
  const auto kind = static_cast<PrefKind>(value.index());
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
  switch (kind) {
    case PrefKind::Int:
      sqlite3_bind_int(upsert_, 3, std::get<int>(value));
      break;
    case PrefKind::Float:
      sqlite3_bind_double(upsert_, 3, std::get<float>(value));
      break;
    case PrefKind::String: {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      break;
    }
  }
  const int rc = sqlite3_step(upsert_);
  if (rc != SQLITE_DONE) *error = ErrorText(db_, rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_DONE;
}

bool SqlitePrefStore::SaveDirty(std::string* error) {
  if (!db_ && (!retry_ || !Reopen(error))) return false;
  // All of them in one transaction: either the file takes every one or none.
  const bool batch = dirty_.size() > 1;
  int rc = batch ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
  if (rc != SQLITE_OK) {
    *error = ErrorText(db_, rc);
    return false;
  }
  bool ok = true;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    ok = Upsert(*it, cache_.find(*it)->second, error);
  }
  if (ok && batch && (rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    *error = ErrorText(db_, rc);
    ok = false;
  }
  if (!ok) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  dirty_.clear();
  failing_ = false;
  return true;
}

void SqlitePrefStore::ReportFailedSave(const std::string& key, const std::string& error) {
  if (failing_) return;
  failing_ = true;
  Log::Error("Preference store " + path_ + ": could not save key \"" + key + "\" (" + error +
             "); it is kept in memory and saved again once the file takes it");
}

void SqlitePrefStore::Write(std::string_view key, Value value) {
  // The cache first: a later read in this run sees the value even if the disk refuses it.
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    it = cache_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  const Value& stored = it->second;
  const auto kind = static_cast<PrefKind>(stored.index());

  if (db_ && dirty_.empty()) {
    // The common case, with nothing allocated: autocommit makes this one step a whole
    // transaction, durable against a kill when it returns.
    std::string error;
    if (!Upsert(it->first, stored, &error)) {
      dirty_.insert(it->first);
      ReportFailedSave(it->first, error);
    }
  } else if (db_ || retry_) {
    dirty_.insert(it->first);
    std::string error;
    if (!SaveDirty(&error)) ReportFailedSave(it->first, error);
  }

  if (kind == PrefKind::String) {
    NotifyWrite(it->first, kind, std::get<std::string>(stored));
  } else {
    NotifyWrite(it->first, kind, ValueText(stored));
  }
}

void SqlitePrefStore::Flush() {
  if ((!dirty_.empty() || !db_) && (db_ || retry_)) {
    std::string error;
    if (!SaveDirty(&error) && !dirty_.empty()) ReportFailedSave(*dirty_.begin(), error);
  }
  if (!db_) return;
  // With synchronous=NORMAL a checkpoint syncs the log, copies it into the main file and syncs
  // that; TRUNCATE also keeps the log file from growing between runs.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Another reader holds the log open; syncing it is enough to make the commits durable.
    SyncFile(file_ + "-wal");
  }
  if (!dirSynced_) {
    // A freshly created file is only durable once its directory entry is.
    SyncFolderOf(file_);
    dirSynced_ = true;
  }
}

void SqlitePrefStore::ForEach(const std::function<void(const std::string& key, PrefKind,
                                                       const std::string& value)>& fn) const {
  for (const auto& [key, value] : cache_) {
    fn(key, static_cast<PrefKind>(value.index()), ValueText(value));
  }
}

}  // namespace cc
