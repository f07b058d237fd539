#pragma once
// Starts a headless "ArmyFight" with `fighters` fighters on the field (the player and
// fighters - 1 army enemies) and runs it until the field is full; nullptr if it never fills.
// With a trace file, the fight's events are written there from the start.
#include <memory>
#include <string>

#include "platform/world.h"

namespace cc::bench {

std::unique_ptr<World> StartArmyFight(int fighters, const std::string& traceFile = "");
// The player plus the living spawned enemies.
int FightersOnField(const World& w);

}  // namespace cc::bench
