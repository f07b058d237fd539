#pragma once
// A scratch folder for store files, removed with everything in it at the end of the test, and
// the raw SQLite checks the tests make behind the store's back.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cc::test {

class PrefsTestDir {
 public:
  PrefsTestDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cc-prefs-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
  }
  ~PrefsTestDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  PrefsTestDir(const PrefsTestDir&) = delete;
  PrefsTestDir& operator=(const PrefsTestDir&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::string File(const std::string& name) const { return (root_ / name).string(); }

  // "ok", or what SQLite found wrong with the file.
  static std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
          sqlite3_step(stmt) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      } else {
        result = sqlite3_errmsg(db);
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
  }

  // Runs SQL on the file through a connection of its own; returns SQLite's error text or "".
  static std::string Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
      error = sqlite3_errmsg(db);
    } else {
      char* msg = nullptr;
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) error = msg;
      sqlite3_free(msg);
    }
    sqlite3_close(db);
    return error;
  }

 private:
  std::filesystem::path root_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The copies of `name` the store moved aside, oldest first.
inline std::vector<std::filesystem::path> MovedAside(const PrefsTestDir& dir,
                                                     const std::string& name) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.root())) {
    if (entry.path().filename().string().starts_with(name + ".corrupt-")) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace cc::test
