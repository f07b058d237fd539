#pragma once
// Game-event trace: one JSON object a line (`t`, `frame`, `event`, then the event's fields).
// Off unless a file or an in-memory sink is opened; emitting while off costs a branch.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cc {

// Strings are held as views: fields live only in the braced list of one Emit call, so the text
// they name outlives them, and a fight that traces nothing copies no names on a hit.
using TraceValue = std::variant<std::nullptr_t, bool, int64_t, double, std::string_view>;

struct TraceField {
  std::string_view key;
  TraceValue value;
  TraceField(std::string_view k, std::nullptr_t) : key(k), value(nullptr) {}
  TraceField(std::string_view k, bool v) : key(k), value(v) {}
  TraceField(std::string_view k, int v) : key(k), value(static_cast<int64_t>(v)) {}
  TraceField(std::string_view k, int64_t v) : key(k), value(v) {}
  TraceField(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
  TraceField(std::string_view k, double v) : key(k), value(v) {}
  TraceField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
  TraceField(std::string_view k, std::string_view v) : key(k), value(v) {}
  TraceField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
};

class Trace {
 public:
  Trace();
  ~Trace();
  bool OpenFile(const std::string& path);
  void KeepInMemory();  // tests: lines() holds every event
  bool enabled() const { return enabled_; }
  // The world sets the clock before each phase so events carry game time and frame.
  void SetClock(double t, int64_t frame) {
    t_ = t;
    frame_ = frame;
  }
  void Emit(std::string_view event, std::initializer_list<TraceField> fields = {});
  const std::vector<std::string>& lines() const { return lines_; }
  void Flush();
  // Writes out what is buffered and closes the file; false when any line could not be written
  // (a full disk, /dev/full). Events after it are dropped.
  bool Close();

 private:
  bool enabled_ = false;
  bool memory_ = false;
  bool console_ = false;  // the browser build: every line to standard output
  double t_ = 0;
  int64_t frame_ = 0;
  std::FILE* file_ = nullptr;
  std::vector<std::string> lines_;
};

}  // namespace cc
