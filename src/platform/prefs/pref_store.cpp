/*
 * Finds where the preference file lives, hands out the SQLite-backed store behind the general
 * interface, and exports a store as JSON text. The default path comes from the environment, then
 * the user database. The export relies only on ForEach, so it needs no knowledge of the storage.
 */
#include "platform/pref_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log.h"
#include "platform/prefs/internal/sqlite_pref_store.h"

namespace cc {
namespace {

// An empty HOME counts as unset; the last resort is the current directory, which makes the
// resulting path relative.
std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
  return std::make_unique<SqlitePrefStore>(path);
}

std::string PrefStore::Refusal(const std::string& path) {
  return SqlitePrefStore::Refusal(path);
}

std::string PrefStore::DefaultPath(bool createFolder) {
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty value also fails this test: with HOME=/home/a the base becomes /home/a/.local/share.
  std::filesystem::path base = xdg && xdg[0] == '/'
                                   ? std::filesystem::path(xdg)
                                   : std::filesystem::path(HomeDir()) / ".local/share";
  std::filesystem::path dir = base / "cretaclash";
  if (!createFolder) return (dir / "prefs.sqlite3").string();
  std::error_code ec;
  // The error_code overload reports a failed creation through ec instead of throwing; an existing
  // folder is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    // Opening will then fail too and fall back to a store in memory, so the game still starts.
    Log::Error("Could not create the data folder " + dir.string() + " (" + ec.message() + ")");
  }
  return (dir / "prefs.sqlite3").string();
}

std::string PrefStore::ToJsonText() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // Numbers arrive as text and are parsed back so that JSON shows them unquoted; ordered_json
  // keeps the order of the visits.
  ForEach([&](const std::string& key, PrefKind kind, const std::string& value) {
    if (kind == PrefKind::Int)
      j[key] = std::stoll(value);
    else if (kind == PrefKind::Float)
      j[key] = std::stod(value);
    else
      j[key] = value;
  });
  // Invalid UTF-8 in a string becomes U+FFFD; the default handler would throw.
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace cc
