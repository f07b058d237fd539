#include "support/virtual_display.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define CC_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CC_UNDER_ASAN 1
#endif
#endif

namespace cc::test {
namespace {

struct Server {
  pid_t pid = -1;
  bool ready = false;
  std::string why;

  Server() {
#ifdef CC_UNDER_ASAN
    // The system's GL driver is not built with the sanitizer and keeps a few allocations it
    // never frees (in a library it has unloaded by then, so they cannot be suppressed by name).
    why =
        "a sanitized build: the GL driver's own allocations would read as leaks; the display "
        "tests run in the normal build";
    return;
#endif
    int fds[2];
    if (pipe(fds) != 0) {
      why = "no pipe for Xvfb";
      return;
    }
    const std::string fd = std::to_string(fds[1]);
    const char* args[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          "1920x1080x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
      pid = -1;
      close(fds[0]);
      close(fds[1]);
      UseExisting("Xvfb is not installed");
      return;
    }
    close(fds[1]);
    // Xvfb writes the display number it took once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      Stop();
      UseExisting("Xvfb did not start");
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ready = true;
  }
  ~Server() {
    Stop();
  }

  void UseExisting(const std::string& reason) {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) {
      setenv("SDL_VIDEODRIVER", "x11", 1);
      ready = true;
    } else {
      why = reason + " and no DISPLAY is set";
    }
  }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
};

Server& TheServer() {
  static Server s;
  return s;
}

}  // namespace

bool VirtualDisplay::Ready() {
  return TheServer().ready;
}

const std::string& VirtualDisplay::why() {
  return TheServer().why;
}

}  // namespace cc::test
