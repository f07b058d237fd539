// The command line parser takes any argument list: a parsed command line or an error text,
// never a crash. Arguments are the input split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  std::string error;
  auto cl = cc::CommandLine::Parse(args, error);
  // A refusal always says why; an accepted line holds values the runner can use as they are.
  if (!cl && error.empty()) std::abort();
  if (cl && (cl->seconds < 0 || cl->screenshotAt < 0 || cl->width < 16 || cl->height < 16))
    std::abort();
  // Numbers are decimal only: an accepted number never holds a hexadecimal prefix, "inf",
  // "nan" or blanks. Values are skipped as the parser takes them, so a path that happens to
  // read "--seconds" is not taken for the flag.
  if (cl) {
    const std::set<std::string> numeric = {"--seconds", "--at",      "--seed",
                                           "--size",    "--set-int", "--set-float"};
    const std::set<std::string> text = {"--scene",       "--prefs",   "--input",      "--trace",
                                        "--screenshot",  "--content", "--set-string", "--renderer",
                                        "--frame-stats", "--record",  "--replay"};
    for (size_t i = 0; i + 1 < args.size(); ++i) {
      const std::string& a = args[i];
      if (text.count(a)) {
        ++i;
        continue;
      }
      if (!numeric.count(a)) continue;
      const std::string& v = args[++i];
      const size_t from = a.starts_with("--set-") ? v.find('=') + 1 : 0;
      if (v.find_first_not_of("0123456789.eE-x", from) != std::string::npos ||
          (a != "--size" && v.find('x', from) != std::string::npos))
        std::abort();
    }
  }
  return 0;
}
