#pragma once
// Developer log: plain lines to standard error. Tests capture them with LogCapture.
#include <string>
#include <string_view>
#include <vector>

namespace cc {

class Log {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  // A content or store problem: one line naming the file/key and what fell back.
  static void Error(std::string_view line);
  static void SetQuiet(bool quiet);  // still captured, not printed
};

// While alive, every log line is also appended to `lines` (with its level prefix stripped).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }
  void Append(std::string_view line) { lines_.emplace_back(line); }

 private:
  std::vector<std::string> lines_;
  LogCapture* previous_;
};

}  // namespace cc
