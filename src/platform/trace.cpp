#include "platform/trace.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace cc {

Trace::Trace() = default;
Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::OpenFile(const std::string& path) {
#ifdef __EMSCRIPTEN__
  // A page cannot hand a file back: the events go to the browser's console instead, each line
  // marked so that a test reading the console can pick them out (scripts/web/README.md).
  (void)path;
  console_ = true;
  enabled_ = true;
  return true;
#else
  file_ = std::fopen(path.c_str(), "w");
  // Line by line, so a run that is killed leaves every finished event on disk.
  if (file_) std::setvbuf(file_, nullptr, _IOLBF, 1 << 14);
  enabled_ = enabled_ || file_ != nullptr;
  return file_ != nullptr;
#endif
}

void Trace::KeepInMemory() {
  memory_ = true;
  enabled_ = true;
}

void Trace::Emit(std::string_view event, std::initializer_list<TraceField> fields) {
  if (!enabled_) return;
  nlohmann::ordered_json j;
  j["t"] = std::round(t_ * 1e4) / 1e4;
  j["frame"] = frame_;
  j["event"] = event;
  for (const auto& f : fields) {
    auto& slot = j[std::string(f.key)];
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>)
            slot = std::string(v);
          else
            slot = v;
        },
        f.value);
  }
  // Stored strings may hold any bytes (a hand-edited store, --set-string); they must not stop
  // the game, so bytes that are not UTF-8 are written as U+FFFD.
  std::string line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (file_) {
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
  }
  if (console_) std::printf("CCTRACE %s\n", line.c_str());
  if (memory_) lines_.push_back(std::move(line));
}

void Trace::Flush() {
  if (file_) std::fflush(file_);
}

bool Trace::Close() {
  if (!file_) return true;
  const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return written && closed;
}

}  // namespace cc
