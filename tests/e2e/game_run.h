#pragma once
// Runs the game binary headless with a trace and reads back what it printed and traced, for the
// end-to-end checks that go through the command line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

namespace cc::e2e {

struct GameRun {
  int code = -1;
  std::string out;                     // standard output (--dump-prefs)
  std::vector<nlohmann::json> events;  // the trace, one object a line

  std::vector<nlohmann::json> Named(const std::string& name) const {
    std::vector<nlohmann::json> found;
    for (const auto& e : events)
      if (e.value("event", "") == name) found.push_back(e);
    return found;
  }
};

// The player's records, counters and unlocks in a --dump-prefs output.
inline nlohmann::json Progress(const std::string& dump) {
  static const std::regex progress("topCombo|superheroKills|.+Kills|level[0-9]+");
  nlohmann::json out = nlohmann::json::object();
  const auto all = nlohmann::json::parse(dump, nullptr, false);
  if (!all.is_object()) return out;
  for (const auto& [k, v] : all.items())
    if (std::regex_match(k, progress)) out[k] = v;
  return out;
}

// A scratch file of this test run: test programs of several build folders may run at once.
inline std::string Scratch(const std::string& name) {
  return ::testing::TempDir() + "/cc_e2e_" + std::to_string(getpid()) + "_" + name;
}

// Writes `json` to a scratch file and returns its path (for --input).
inline std::string ScriptFile(const std::string& label, const std::string& json) {
  const std::string path = Scratch(label + ".json");
  std::ofstream(path) << json;
  return path;
}

inline GameRun RunGame(const std::string& args, const std::string& label) {
  const std::string trace = Scratch(label + ".jsonl");
  std::remove(trace.c_str());
  const std::string cmd =
      std::string(CC_GAME_BINARY) + " " + args + " --trace " + trace + " 2>/dev/null";
  GameRun run;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) run.out.append(buf, n);
  const int status = pclose(p);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << label << ": not JSON: " << line;
    if (!j.is_discarded()) run.events.push_back(std::move(j));
  }
  std::remove(trace.c_str());
  return run;
}

}  // namespace cc::e2e
