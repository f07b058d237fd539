/*
 * Lines of every level go through Write, which hands them to the current capture before deciding
 * whether to print them, so quiet mode and verbosity never hide an Info, Warning or Error line
 * from a capture. The switches and the capture pointer are plain globals without a lock. Captures
 * form a stack through previous_.
 */
#include "platform/log.h"

#include <cstdio>

namespace cc {
namespace {
LogCapture* g_capture = nullptr;
bool g_quiet = false;
bool g_verbose = false;

void Write(LogLevel level, const char* prefix, std::string_view line) {
  if (g_capture) g_capture->Append(level, line);
  if (g_quiet || (level == LogLevel::Debug && !g_verbose)) return;
  // The length is passed along because a string_view need not end in a NUL.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Debug(std::string_view line) {
  if (!debugEnabled()) return;
  Write(LogLevel::Debug, "debug: ", line);
}
void Log::Info(std::string_view line) {
  Write(LogLevel::Info, "", line);
}
void Log::Warning(std::string_view line) {
  Write(LogLevel::Warning, "warning: ", line);
}
void Log::Error(std::string_view line) {
  Write(LogLevel::Error, "error: ", line);
}
bool Log::debugEnabled() {
  return g_capture || (g_verbose && !g_quiet);
}
void Log::SetVerbose(bool verbose) {
  g_verbose = verbose;
}
void Log::SetQuiet(bool quiet) {
  g_quiet = quiet;
}

LogCapture::LogCapture() : previous_(g_capture) {
  g_capture = this;
}
// Captures must end in reverse order of creation; while they nest, only the innermost one receives
// lines.
LogCapture::~LogCapture() {
  g_capture = previous_;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const auto& l : lines_) n += l.find(fragment) != std::string::npos;
  return n;
}

int LogCapture::Count(std::string_view fragment, LogLevel level) const {
  int n = 0;
  for (size_t i = 0; i < lines_.size(); ++i)
    n += levels_[i] == level && lines_[i].find(fragment) != std::string::npos;
  return n;
}

}  // namespace cc
