#include "app/output_guard.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace cc {
namespace {

namespace fs = std::filesystem;

// `path` with every link in its last component followed; a link to a file not made yet ends
// at that file's name.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) break;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    path =
        target.is_absolute() ? target.string() : (fs::path(path).parent_path() / target).string();
  }
  return path;
}

struct Identity {
  bool known = false;
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const Identity& o) const {
    return known && o.known && dev == o.dev && ino == o.ino;
  }
};

Identity IdentityOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino};
}

std::string Folder(const fs::path& p) {
  return p.parent_path().empty() ? std::string(".") : p.parent_path().string();
}

// One file on disk, or, for a file not made yet, one name in one folder.
bool SameFile(const std::string& a, const std::string& b) {
  const Identity fa = IdentityOf(a), fb = IdentityOf(b);
  if (fa.known && fb.known) return fa == fb;
  const fs::path pa(a), pb(b);
  return !pa.filename().empty() && pa.filename() == pb.filename() &&
         IdentityOf(Folder(pa)) == IdentityOf(Folder(pb));
}

}  // namespace

OutputGuard::OutputGuard(const std::vector<std::string>& storePaths) {
  for (const std::string& store : storePaths) {
    if (store.empty() || store == ":memory:") continue;
    const std::string file = FollowLinks(store);
    guarded_.push_back({store, "the preference store"});
    guarded_.push_back({file, "the preference store"});
    for (const char* side : {"-wal", "-shm", "-journal"}) {
      guarded_.push_back({file + side, std::string("the preference store's ") + side + " file"});
    }
  }
}

std::string OutputGuard::Refusal(const std::string& path) const {
  const std::string file = FollowLinks(path);
  for (const auto& g : guarded_) {
    if (SameFile(file, g.path)) return "is " + g.what + " (" + g.path + ")";
  }
  return "";
}

}  // namespace cc
