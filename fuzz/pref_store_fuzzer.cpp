// Any bytes as the preference store's file: the store opens (a damaged file is moved aside for
// a fresh one), every value it kept reads back and is written through the world's trace of
// writes, and a value written now is there when the file is opened again, unless the store
// said it keeps this run's values in memory, and then the file is exactly as it was. Never a
// crash, a hang, or a store that silently stops saving.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_env.h"
#include "platform/pref_store.h"
#include "platform/prefs/internal/sqlite_pref_store.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "cc-fuzz-prefs-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
  }();
  return dir;
}

struct RemoveDirAtExit {
  ~RemoveDirAtExit() {
    std::error_code ec;
    fs::remove_all(Dir(), ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cc;
  static RemoveDirAtExit cleanup;
  fuzz::QuietLogs();
  // Nothing of the previous input may stay: side files and moved-aside copies included.
  for (const auto& e : fs::directory_iterator(Dir())) fs::remove_all(e.path());
  const std::string path = (Dir() / "prefs.sqlite3").string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool saves = false;
  {
    // Through a world, so every rewrite below also goes through the trace of writes, which
    // turns each value back from text.
    WorldOptions wo;
    wo.contentRoot = fuzz::ContentRoot();
    wo.prefsPath = path;
    World world(wo);
    world.trace().KeepInMemory();
    PrefStore& prefs = world.prefs();
    std::vector<std::pair<std::string, PrefKind>> keys;
    prefs.ForEach([&](const std::string& key, PrefKind kind, const std::string&) {
      keys.emplace_back(key, kind);
    });
    for (const auto& [key, kind] : keys) {
      if (kind == PrefKind::Int)
        prefs.SetInt(key, prefs.GetInt(key));
      else if (kind == PrefKind::Float)
        prefs.SetFloat(key, prefs.GetFloat(key));
      else
        prefs.SetString(key, prefs.GetString(key));
    }
    prefs.SetInt("fuzzProbe", 4242);
    prefs.Flush();
    const auto* sqlite = dynamic_cast<const SqlitePrefStore*>(&prefs);
    saves = sqlite && sqlite->saves();
  }
  if (!saves) {
    // A file the store would not write into (a newer build's layout it cannot read) is kept
    // byte for byte, where it was.
    std::ifstream in(path, std::ios::binary);
    const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (now != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
    for (const auto& e : fs::directory_iterator(Dir()))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) std::abort();
    return 0;
  }
  auto again = PrefStore::Open(path);
  if (again->GetInt("fuzzProbe") != 4242) std::abort();
  return 0;
}
