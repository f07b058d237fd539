#include "platform/prefs/sqlite_pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/log.h"

namespace cc {
namespace {

constexpr const char* kMemory = ":memory:";
// Written into the file header so that another program's SQLite file is not taken for ours.
constexpr int kApplicationId = 0x43437066;

constexpr const char* kCreateSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"  // a PrefKind
    "  value"                   // no declared type: SQLite keeps what was bound
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1128493158;"
    "COMMIT;";
static_assert(kApplicationId == 1128493158);

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " [" + std::to_string(rc) + "]";
}

bool IsBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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

// The column names of the prefs table, comma-joined ("" when the table is missing).
int PrefsColumns(sqlite3* db, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
  out->clear();
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    if (!out->empty()) *out += ',';
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    *out += name ? name : "";
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string FormatFloat(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

std::string ValueText(const std::variant<int, float, std::string>& value) {
  switch (value.index()) {
    case 0:
      return std::to_string(std::get<0>(value));
    case 1:
      return FormatFloat(std::get<1>(value));
    default:
      return std::get<2>(value);
  }
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Renames `path` and its SQLite side files to `<path>.corrupt-<unix seconds>[-n]`. A stale
// write-ahead log must not stay behind: SQLite would replay it into the fresh file.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  std::string base =
      path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  *aside = base;
  for (int n = 1; Exists(*aside); ++n) *aside = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), aside->c_str()) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  for (const char* suffix : {"-wal", "-journal", "-shm"}) {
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

void FsyncPath(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(const std::string& path) : path_(path) {
  bool busy = false;
  std::string reason = TryOpen(path, &busy);
  if (reason.empty()) return;

  std::string line = "Preference store " + path;
  if (path == kMemory) {
    line += " could not be created (" + reason + "); values are kept only in memory";
  } else if (busy) {
    // Someone else's healthy file: leave it alone.
    line +=
        " is in use by another process (" + reason + "); using a store that lasts only this run";
  } else {
    std::string aside, error;
    line += " is unreadable (" + reason + ")";
    // Whatever could still be read (a read-only file's values) goes into the fresh store.
    auto recovered = std::move(cache_);
    cache_.clear();
    if (!MoveAside(path, &aside, &error)) {
      line +=
          " and could not be moved aside (" + error + "); using a store that lasts only this run";
    } else {
      std::string again = TryOpen(path, &busy);
      if (again.empty()) {
        line += "; moved it to " + aside + " and started a fresh store";
        for (auto& [key, value] : recovered) Write(key, std::move(value));
        if (!recovered.empty())
          line += " holding its " + std::to_string(recovered.size()) + " readable values";
      } else {
        line += "; moved it to " + aside + " but a fresh store failed too (" + again +
                "); using a store that lasts only this run";
      }
    }
  }
  if (!db_ && path != kMemory) {
    path_ = kMemory;
    auto recovered = std::move(cache_);
    cache_.clear();
    TryOpen(kMemory, &busy);
    for (auto& [key, value] : recovered) Write(key, std::move(value));
  }
  Log::Error(line);
}

SqlitePrefStore::~SqlitePrefStore() {
  sqlite3_finalize(upsert_);
  // The last connection to close checkpoints the log into the main file.
  sqlite3_close_v2(db_);
}

std::string SqlitePrefStore::TryOpen(const std::string& path, bool* busy) {
  *busy = false;
  const bool memory = path == kMemory;
  if (!memory) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "not a regular file";
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
      nullptr);
  std::string error;
  auto fail = [&](int code) {
    *busy = IsBusy(code);
    error = ErrorText(db, code);
    sqlite3_close_v2(db);
    cache_.clear();
    return error;
  };
  if (rc != SQLITE_OK) return fail(rc);
  // Long enough to ride out another process's checkpoint, short enough not to freeze a fight.
  sqlite3_busy_timeout(db, 500);

  std::string text;
  // Everything is checked before anything is written, so a file that turns out not to be ours
  // is moved aside exactly as it was found.
  if (!memory) {
    if ((rc = QueryOne(db, "PRAGMA quick_check", &text)) != SQLITE_OK) return fail(rc);
    if (text != "ok") {
      error = "integrity check: " + text;
      sqlite3_close_v2(db);
      return error;
    }
  }
  if ((rc = QueryOne(db, "SELECT count(*) FROM sqlite_schema", &text)) != SQLITE_OK)
    return fail(rc);
  const bool fresh = text == "0";
  if (!fresh) {
    if ((rc = QueryOne(db, "PRAGMA application_id", &text)) != SQLITE_OK) return fail(rc);
    std::string columns;
    if (text != std::to_string(kApplicationId)) {
      error = "not a preference store: application id " + text;
    } else if ((rc = PrefsColumns(db, &columns)) != SQLITE_OK) {
      return fail(rc);
    } else if (columns != "key,kind,value") {
      error = "unexpected schema: prefs(" + columns + ")";
    }
    if (!error.empty()) {
      sqlite3_close_v2(db);
      return error;
    }
  }

  // WAL: a commit is one append to the log, and a killed process leaves the file consistent.
  if ((rc = QueryOne(db, "PRAGMA journal_mode = WAL", &text)) != SQLITE_OK) return fail(rc);
  if (!memory && text != "wal") {
    error = "journal mode stayed " + text;
    sqlite3_close_v2(db);
    return error;
  }
  // NORMAL under WAL: a committed write survives the process being killed; only a power cut
  // can lose the latest ones, and Flush() syncs for the writes that must survive even that.
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) !=
      SQLITE_OK)
    return fail(rc);
  if (fresh && (rc = sqlite3_exec(db, kCreateSql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(rc);
  }

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
  // Hand-edited rows are repaired or skipped, and all of them reported on one line.
  std::string oddRows;
  int oddCount = 0;
  auto odd = [&](const std::string& what) {
    if (++oddCount <= 5) oddRows += (oddRows.empty() ? "" : "; ") + what;
  };
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(select);
    if (rc != SQLITE_ROW) break;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (!key) {
      odd("a row without a key, skipped");
      continue;
    }
    std::string name(key, sqlite3_column_bytes(select, 0));
    switch (sqlite3_column_int(select, 1)) {
      case static_cast<int>(PrefKind::Int): {
        // Clamped rather than wrapped: a hand-edited value beyond 32 bits stays on its side.
        const auto v = sqlite3_column_int64(select, 2);
        const auto clamped = std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max());
        if (clamped != v) odd("\"" + name + "\" beyond 32 bits, clamped");
        cache_[name] = static_cast<int>(clamped);
        break;
      }
      case static_cast<int>(PrefKind::Float):
        // SQLite stores a NaN as NULL.
        cache_[name] = sqlite3_column_type(select, 2) == SQLITE_NULL
                           ? std::numeric_limits<float>::quiet_NaN()
                           : static_cast<float>(sqlite3_column_double(select, 2));
        break;
      case static_cast<int>(PrefKind::String): {
        const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        cache_[name] = s ? std::string(s, sqlite3_column_bytes(select, 2)) : std::string();
        break;
      }
      default:
        odd("\"" + name + "\" of unknown kind " + std::to_string(sqlite3_column_int(select, 1)) +
            ", skipped");
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return fail(rc);
  // A header written by a newer SQLite makes it open the file read-only: every save would fail
  // from here on. The values just read stay in the cache, so the caller can carry them over.
  if (!memory && sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close_v2(db);
    return "it opens read-only";
  }

  sqlite3_stmt* upsert = nullptr;
  rc = sqlite3_prepare_v3(db, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  db_ = db;
  upsert_ = upsert;
  if (oddCount > 0) {
    if (oddCount > 5) oddRows += " and " + std::to_string(oddCount - 5) + " more";
    Log::Error("Preference store " + path + ": odd rows: " + oddRows);
  }
  return "";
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

  if (upsert_) {
    sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    switch (kind) {
      case PrefKind::Int:
        sqlite3_bind_int(upsert_, 3, std::get<int>(stored));
        break;
      case PrefKind::Float:
        sqlite3_bind_double(upsert_, 3, std::get<float>(stored));
        break;
      case PrefKind::String: {
        const auto& s = std::get<std::string>(stored);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        break;
      }
    }
    // Autocommit: this step is a whole transaction, durable against a kill when it returns.
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE) {
      if (!writeFailing_) {
        Log::Error("Preference store " + path_ + ": could not save key \"" + it->first + "\" (" +
                   ErrorText(db_, rc) + "); it is kept for this run only");
      }
      writeFailing_ = true;
    } else {
      writeFailing_ = false;
    }
  }

  if (kind == PrefKind::String) {
    NotifyWrite(it->first, kind, std::get<std::string>(stored));
  } else {
    NotifyWrite(it->first, kind, ValueText(stored));
  }
}

void SqlitePrefStore::Flush() {
  if (!db_ || path_ == kMemory) return;
  // With synchronous=NORMAL a checkpoint syncs the log, copies it into the main file and syncs
  // that; TRUNCATE also keeps the log file from growing between runs.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Another reader holds the log open; syncing it is enough to make the commits durable.
    FsyncPath(path_ + "-wal", O_RDONLY);
  }
  if (!dirSynced_) {
    // A freshly created file is only durable once its directory entry is.
    auto dir = std::filesystem::path(path_).parent_path();
    FsyncPath(dir.empty() ? std::string(".") : dir.string(), O_RDONLY | O_DIRECTORY);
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
