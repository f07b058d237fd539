/*
 * Opens the path read-only just to get a descriptor for fsync; the file variant reports a failure,
 * the folder variant ignores it.
 */
#include "platform/internal/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace cc {

bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when fsync failed.
  return ::close(fd) == 0 && synced;
}

void SyncFolderOf(const std::string& path) {
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace cc
