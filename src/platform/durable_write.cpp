#include "platform/durable_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/internal/file_sync.h"

namespace cc {

bool WriteFileDurably(const std::string& path, std::string_view bytes, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path temp = target.parent_path() / ("." + target.filename().string() + "." +
                                                std::to_string(::getpid()) + ".tmp");
  auto fail = [&](const char* step, const std::string& what) {
    error = std::string("cannot ") + step + " " + what + ": " + std::strerror(errno);
    return false;
  };
  // A failed step leaves the old file as it was and no temporary behind.
  auto abandon = [&](const char* step, const std::string& what, int openFd) {
    fail(step, what);
    if (openFd >= 0) ::close(openFd);
    ::unlink(temp.c_str());
    return false;
  };
  // A link planted where the temporary goes is not followed: the bytes never land elsewhere.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fail("create", temp.string());
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return abandon("write", temp.string(), fd);
    }
    done += static_cast<size_t>(n);
  }
  // The data reaches the disk before the name does, so the rename never shows a short file.
  if (::fsync(fd) != 0) return abandon("write", temp.string(), fd);
  if (::close(fd) != 0) return abandon("write", temp.string(), -1);
  if (std::rename(temp.c_str(), target.c_str()) != 0)
    return abandon("rename", temp.string() + " to " + path, -1);
  // Without this a power cut can bring the old file back under the name.
  SyncFolderOf(path);
  return true;
}

}  // namespace cc
