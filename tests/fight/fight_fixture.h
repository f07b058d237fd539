#pragma once
// A headless fight world over tests/data/fight (layers "Hero1" = 8, "Hero2" = 9) and fighters
// built in code: a root with DinoStats and DinoControl, kept after death so long fights can be
// followed to their panels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/test_context.h"

namespace cc::test {

class FightTest : public TestContext {
 protected:
  static constexpr int kHero1 = 8;
  static constexpr int kHero2 = 9;

  FightTest() : TestContext({CC_TEST_DATA_DIR "/fight"}) {}
  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override { Log::SetQuiet(false); }

  DinoControl* MakeFighter(const std::string& name, Vec3 position = {},
                           GameObject* parent = nullptr) {
    GameObject* g = w->CreateObject(name, parent);
    g->transform().localPosition = position;
    auto* stats = g->AddComponent<DinoStats>();
    stats->fighterName = name;
    auto* ctrl = g->AddComponent<DinoControl>();
    ctrl->stats = stats;
    ctrl->isDespawn = false;
    return ctrl;
  }
  // A fighter template (never active) for spawners and the duel roster.
  GameObject* MakeTemplate(const std::string& name) {
    GameObject* g = w->CreateTemplateObject(name);
    auto* stats = g->AddComponent<DinoStats>();
    stats->fighterName = name;
    auto* ctrl = g->AddComponent<DinoControl>();
    ctrl->stats = stats;
    ctrl->isDespawn = false;
    return g;
  }
  static void Kill(DinoControl* f) { f->stats->curHp = -5; }

  std::unique_ptr<World>& w = world;  // the short name these tests use
};

}  // namespace cc::test
