#pragma once
// The trace of a headless run of the game binary, for checks that only read its events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace cc::e2e {

// Runs the game with `args` plus a trace file; returns the trace's events (empty on failure).
inline std::vector<nlohmann::json> RunTraced(const std::string& args, const std::string& label) {
  GameRun run = RunGame(args, label);
  EXPECT_EQ(run.code, 0) << args;
  return std::move(run.events);
}

inline std::vector<nlohmann::json> Named(const std::vector<nlohmann::json>& events,
                                         const std::string& name) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& e : events)
    if (e.value("event", "") == name) out.push_back(e);
  return out;
}

}  // namespace cc::e2e
