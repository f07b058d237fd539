#pragma once
// Developer log: plain lines to standard error, each with a level. Debug lines (diagnostics
// written every frame or every measurement) are printed only when verbose; the other levels
// always are. Tests capture every level with LogCapture, verbose or not.
#include <string>
#include <string_view>
#include <vector>

namespace cc {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  static void Debug(std::string_view line);
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  // A content or store problem: one line naming the file/key and what fell back.
  static void Error(std::string_view line);
  // True when a debug line would reach anyone (verbose, or a capture is listening): a caller
  // that has to build the line's text asks first, so a quiet frame pays nothing for it.
  static bool debugEnabled();
  static void SetVerbose(bool verbose);  // print debug lines too (--verbose)
  static void SetQuiet(bool quiet);      // print nothing; captures still get every line
};

// While alive, every log line of every level is also appended to `lines` (with its level
// prefix stripped; the level is in `levels`, index by index).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<LogLevel>& levels() const { return levels_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  int Count(std::string_view fragment, LogLevel level) const;
  void Clear() {
    lines_.clear();
    levels_.clear();
  }
  void Append(LogLevel level, std::string_view line) {
    lines_.emplace_back(line);
    levels_.push_back(level);
  }

 private:
  std::vector<std::string> lines_;
  std::vector<LogLevel> levels_;
  LogCapture* previous_;
};

}  // namespace cc
