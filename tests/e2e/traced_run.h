#pragma once
// Runs the game binary headless with a trace file and reads the trace back, for the end-to-end
// tests that play the real command line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cc::e2e {

// A scratch file of this test run: test programs of several build folders may run at once.
inline std::string Scratch(const std::string& name) {
  return ::testing::TempDir() + "/cc_e2e_" + std::to_string(getpid()) + "_" + name;
}

// Runs the game with `args` plus a trace file; returns the trace's events (empty on failure).
inline std::vector<nlohmann::json> RunTraced(const std::string& args, const std::string& label) {
  const std::string trace = Scratch(label + ".jsonl");
  std::remove(trace.c_str());
  const std::string cmd =
      std::string(CC_GAME_BINARY) + " " + args + " --trace " + trace + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::vector<nlohmann::json> events;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << label << ": not JSON: " << line;
    if (!j.is_discarded()) events.push_back(std::move(j));
  }
  std::remove(trace.c_str());
  return events;
}

inline std::vector<nlohmann::json> Named(const std::vector<nlohmann::json>& events,
                                         const std::string& name) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& e : events)
    if (e.value("event", "") == name) out.push_back(e);
  return out;
}

}  // namespace cc::e2e
