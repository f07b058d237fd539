#pragma once
// Runs the game binary through the shell and keeps what it said on standard error.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace cc::test {

struct BinaryRun {
  int code;         // the exit code; -1 when it did not exit normally
  std::string err;  // standard error
};

// `cmd` is the whole command line after the binary's path; its standard error is captured, and
// standard output goes to `redirectOut`.
inline BinaryRun RunGameBinary(const std::string& cmd, const std::string& redirectOut = "/dev/null",
                               const std::string& env = "") {
  const std::string line =
      env + " " + std::string(CC_GAME_BINARY) + " " + cmd + " 2>&1 >" + redirectOut;
  FILE* p = popen(line.c_str(), "r");
  std::string err;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) err.append(buf, n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

}  // namespace cc::test
