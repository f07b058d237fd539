// The command line parser takes any argument list: a parsed command line or an error text,
// never a crash. Arguments are the input split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
  return 0;
}
