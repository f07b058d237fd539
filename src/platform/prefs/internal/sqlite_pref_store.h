#pragma once
// The preference store on one SQLite file. Every value is also held in memory, so reads (which
// happen during fights) never touch the database; each write goes to memory and then straight
// into its own committed transaction.
//
// What happens to a file that cannot be used as it is:
// - not a regular file (a folder, a device, a pipe, a link to one of those): never touched;
//   the values last this run only;
// - cannot be opened or written now (full disk, no permission, an I/O error, another process
//   holding it): kept as it is and read if at all possible; the game runs with its values,
//   and writes the file refuses are kept in memory and tried again at the next write or flush;
// - written by a newer build in a layout this one cannot read: kept as it is, this run only;
// - damaged, not a preference store, or a file SQLite will only open read-only: moved aside
//   (`<path>.corrupt-<unix seconds>`), and a fresh store holding every value that could still
//   be read takes its place. A fresh store that cannot be written leaves the file where it was.
#include <map>
#include <set>
#include <string>
#include <variant>

#include "platform/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cc {

class SqlitePrefStore : public PrefStore {
 public:
  // ":memory:" or a file path. Never fails; see above for what becomes of an unusable file.
  explicit SqlitePrefStore(const std::string& path);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int GetInt(std::string_view key) const override;
  float GetFloat(std::string_view key, float absent = 0.f) const override;
  std::string GetString(std::string_view key) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void Flush() override;
  void ForEach(const std::function<void(const std::string& key, PrefKind,
                                        const std::string& value)>& fn) const override;

  // See PrefStore::Refusal.
  static std::string Refusal(const std::string& path);

  const std::string& path() const { return path_; }
  // False when this run's writes can never reach the file (":memory:", or a file left alone);
  // true while they are saved, or kept to be saved once the file takes them again.
  bool saves() const { return db_ != nullptr || retry_; }

 private:
  // Alternatives in PrefKind order, so index() is the kind.
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  void Write(std::string_view key, Value value);
  // Writes every value not yet on disk, reopening the file first if need be.
  bool SaveDirty(std::string* error);
  bool Upsert(const std::string& key, const Value& value, std::string* error);
  bool Reopen(std::string* error);
  void ReportFailedSave(const std::string& key, const std::string& error);
  void Replace(const std::string& why, Values&& keep);

  std::string path_;  // as asked for
  std::string file_;  // the file itself (a link followed)
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  Values cache_;
  // Keys whose latest value the file has not taken yet.
  std::set<std::string, std::less<>> dirty_;
  bool retry_ = false;    // with no file open: whether to try opening it again to save
  bool failing_ = false;  // a failed save is logged once, until one succeeds again
  bool dirSynced_ = false;
};

}  // namespace cc
