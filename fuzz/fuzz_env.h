#pragma once
// What every fuzz target shares: quiet logs, the real content folder, and a scratch copy of it
// whose one writable folder receives the input (for files the engine only reads from disk).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/world.h"

namespace cc::fuzz {

inline std::string ContentRoot() {
  if (const char* dir = std::getenv("CC_FUZZ_CONTENT"); dir && *dir) return dir;
  return CC_CONTENT_DIR;
}

// Content errors are the expected outcome of most inputs; printing them would cost more than
// the load itself. They still reach a LogCapture.
inline void QuietLogs() {
  static bool done = [] {
    Log::SetQuiet(true);
    return true;
  }();
  (void)done;
}

inline std::unique_ptr<World> MakeWorld(const std::string& contentRoot, bool withEngine) {
  QuietLogs();
  WorldOptions wo;
  wo.contentRoot = contentRoot;
  wo.seed = 7;
  wo.headless = true;
  auto world = std::make_unique<World>(wo);
  if (withEngine) {
    EngineOptions eo;
    eo.headless = true;
    InstallEngine(*world, eo);
  }
  return world;
}

// A world for every input of a run, never destroyed: at exit it would be torn down after the
// engine's own tables (created later, with the first object), so it is left to the process.
inline World* KeptWorld(const std::string& contentRoot, bool withEngine) {
  return MakeWorld(contentRoot, withEngine).release();
}

// A folder that looks like the content folder (every entry a link to the real one) except for
// `writable`, a real folder whose files link to the real ones too, so an input can be written
// beside them under a name of its own. Removed at exit.
class ScratchContent {
 public:
  explicit ScratchContent(const std::string& writable) : writable_(writable) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "cc-fuzz-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    const fs::path real = ContentRoot();
    for (const auto& entry : fs::directory_iterator(real)) {
      if (entry.path().filename() == writable_) continue;
      fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    }
    fs::create_directories(root_ / writable_);
    if (fs::is_directory(real / writable_))
      for (const auto& entry : fs::directory_iterator(real / writable_))
        fs::create_symlink(entry.path(), root_ / writable_ / entry.path().filename());
  }
  ~ScratchContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchContent(const ScratchContent&) = delete;
  ScratchContent& operator=(const ScratchContent&) = delete;

  std::string root() const { return root_.string(); }
  // Writes `bytes` to <writable>/<name> and returns the path relative to the content root.
  std::string Write(const std::string& name, std::string_view bytes) const {
    const auto path = root_ / writable_ / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return writable_ + "/" + name;
  }

 private:
  std::filesystem::path root_;
  std::string writable_;
};

}  // namespace cc::fuzz
