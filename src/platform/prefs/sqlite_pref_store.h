#pragma once
// The preference store on one SQLite file. Every value is also held in memory, so reads (which
// happen during fights) never touch the database; each write goes to memory and then straight
// into its own committed transaction.
#include <map>
#include <string>
#include <variant>

#include "platform/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cc {

class SqlitePrefStore : public PrefStore {
 public:
  // ":memory:" or a file path. Never fails: an unusable file is moved aside and replaced by a
  // fresh one; if even that is impossible the store lives in memory for this run.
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

  // The file actually in use: the requested path, or ":memory:" after a failed fallback.
  const std::string& path() const { return path_; }

 private:
  // Alternatives in PrefKind order, so index() is the kind.
  using Value = std::variant<int, float, std::string>;

  // Opens `path` and loads every row into the cache; on failure returns why and leaves
  // nothing open. `busy` tells a file held by another process from a damaged one.
  std::string TryOpen(const std::string& path, bool* busy);
  void Write(std::string_view key, Value value);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, Value, std::less<>> cache_;
  bool writeFailing_ = false;  // a failed write is logged once, until one succeeds again
  bool dirSynced_ = false;
};

}  // namespace cc
