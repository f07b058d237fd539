#include "platform/log.h"

#include <cstdio>

namespace cc {
namespace {
LogCapture* g_capture = nullptr;
bool g_quiet = false;

void Write(const char* level, std::string_view line) {
  if (g_capture) g_capture->Append(line);
  if (g_quiet) return;
  std::fprintf(stderr, "%s%.*s\n", level, static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Info(std::string_view line) {
  Write("", line);
}
void Log::Warning(std::string_view line) {
  Write("warning: ", line);
}
void Log::Error(std::string_view line) {
  Write("error: ", line);
}
void Log::SetQuiet(bool quiet) {
  g_quiet = quiet;
}

LogCapture::LogCapture() : previous_(g_capture) {
  g_capture = this;
}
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

}  // namespace cc
