// The shipped fighters in action: two of them face each other on a floor, the attacker issues
// one command and the strike must land on the opponent with the body part its clip arms. This
// catches strikes that fall short, hitboxes already touching the opponent when armed (they
// never land), clips that forget to disarm, and a jump that never reports the ground again.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "fighters/projectile.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/internal/content_loader.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

enum class Move { HitUp, HitDown, HitLeft, HitRight, Skill, DuckThrow };

const char* MoveName(Move m) {
  switch (m) {
    case Move::HitUp:
      return "HitUp";
    case Move::HitDown:
      return "HitDown";
    case Move::HitLeft:
      return "HitLeft";
    case Move::HitRight:
      return "HitRight";
    case Move::Skill:
      return "Skill";
    case Move::DuckThrow:
      return "DuckThrow";
  }
  return "?";
}

void SetLayers(GameObject& g, int layer) {
  g.layer = layer;
  for (Transform* child : g.transform().children()) SetLayers(child->gameObject(), layer);
}

// Distance from a fighter's root to the front (the -x side, as drawn) of its body box.
float Front(GameObject& f) {
  const BoxCollider2D* box = f.GetComponent<BoxCollider2D>();
  return box ? -(box->offset.x - box->size.x / 2) : 0.f;
}

class FighterContentTest : public ::testing::Test {
 protected:
  void Build(const std::string& attacker, const std::string& victim, float gap) {
    world = test::MakeWorld();
    EngineOptions eo;
    eo.headless = true;
    ASSERT_TRUE(InstallEngine(*world, eo));
    hero1 = world->project().LayerIndex("Hero1");
    hero2 = world->project().LayerIndex("Hero2");
    GameObject* floor = world->CreateObject("Floor");
    floor->layer = world->project().LayerIndex("Ground");
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->AddComponent<BoxCollider2D>()->size = {60, 1};
    for (float side : {-1.f, 1.f}) {  // walls, as in an arena
      GameObject* wall = world->CreateObject("Wall");
      wall->layer = floor->layer;
      wall->transform().localPosition = {side * 9, 4, 0};
      wall->AddComponent<BoxCollider2D>()->size = {1, 10};
    }
    // A bare name is a duel fighter; army enemies are named with their folder.
    auto path = [](const std::string& n) {
      return n.find('/') == std::string::npos ? "fighters/" + n : n;
    };
    GameObject* ta = world->content().LoadTemplate(path(attacker));
    GameObject* tv = world->content().LoadTemplate(path(victim));
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(tv, nullptr);
    a = world->Instantiate(*ta, Vec3{-2, 0.02f, 0}, 0);
    const float x = Front(*a) + Front(*tv) + gap;
    v = world->Instantiate(*tv, Vec3{x - 2, 0.02f, 0}, 0);
    a->name = "Attacker";
    v->name = "Victim";
    SetLayers(*a, hero1);
    SetLayers(*v, hero2);
    Wire(*a, hero2);
    Wire(*v, hero1);
    world->Frame(1.f / 60.f);
    ASSERT_TRUE(world->content().errors().empty()) << world->content().errors().front();
  }
  static void Wire(GameObject& f, int targetLayer) {
    LayerMask m;
    m.Add(targetLayer);
    f.GetComponent<DinoControl>()->targets = m;
    if (DinoAI* ai = f.GetComponent<DinoAI>()) ai->enabled = false;
  }
  void Run(double s) { test::Run(*world, s); }
  DinoControl& Control(GameObject* f) { return *f->GetComponent<DinoControl>(); }
  DinoStats& Stats(GameObject* f) { return *f->GetComponent<DinoStats>(); }
  // The "part" fields of the hits the attacker landed.
  std::vector<std::string> Parts() {
    std::vector<std::string> out;
    for (const auto& l : test::Events(*world, "hit")) {
      if (l.find("\"attacker\":\"Attacker\"") == std::string::npos) continue;
      size_t p = l.find("\"part\":\"");
      if (p != std::string::npos) out.push_back(l.substr(p + 8, l.find('"', p + 8) - p - 8));
    }
    return out;
  }

  std::unique_ptr<World> world;
  GameObject* a = nullptr;
  GameObject* v = nullptr;
  int hero1 = 8, hero2 = 9;
};

struct StrikeCase {
  const char* attacker;
  const char* victim;
  Move move;
  const char* part;  // body part whose hitbox lands; "" for the projectile
};

class StrikeLands : public FighterContentTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeLands, OnAnOpponentStandingInBodyContact) {
  const StrikeCase& c = GetParam();
  Build(c.attacker, c.victim, c.move == Move::DuckThrow ? 3.0f : 0.05f);
  Run(0.4);  // land, face each other
  ASSERT_LT(a->transform().localScale.x, 0) << "the attacker faces the victim (right)";
  const float hp = Stats(v).curHp;
  DinoControl& ctl = Control(a);
  switch (c.move) {
    case Move::HitUp:
      ctl.HitUp();
      break;
    case Move::HitDown:
      ctl.HitDown();
      break;
    case Move::HitLeft:
      ctl.HitLeft();
      break;
    case Move::HitRight:
      ctl.HitRight();
      break;
    case Move::Skill:
      Stats(a).curSkill = Stats(a).skill;
      ctl.Skill();
      break;
    case Move::DuckThrow:
      ctl.Duck();
      Run(0.3);
      ctl.HitRight();
      break;
  }
  Run(1.5);
  EXPECT_LT(Stats(v).curHp, hp) << c.attacker << " " << MoveName(c.move) << " on " << c.victim;
  if (*c.part) {
    const auto parts = Parts();
    EXPECT_NE(std::find(parts.begin(), parts.end(), c.part), parts.end())
        << c.attacker << " " << MoveName(c.move) << " on " << c.victim << " lands no " << c.part;
  } else {
    EXPECT_FALSE(test::Events(*world, "throw").empty());
    EXPECT_FALSE(test::Events(*world, "stun").empty()) << "the projectile stuns";
  }
  EXPECT_EQ(a->GetComponent<Animator>()->currentStateName(),
            c.move == Move::DuckThrow ? "Duck" : "Idle")
      << "the strike ends";
}

// Each species' strikes and the part each one lands with, in the order of Move.
struct Kit {
  const char* fighter;
  const char* parts[6];
};
const Kit kKits[] = {
    {"trex_green", {"head", "foot1", "hand1", "tail", "head", ""}},
    {"triceratops_blue", {"head", "foot1", "hand1", "tail", "head", ""}},
    {"stegosaur_moss", {"head", "foot1", "hand1", "tail", "tail", ""}},
    {"velociraptor_dune", {"head", "foot1", "hand1", "tail", "foot1", ""}},
    {"ankylosaur_bark", {"head", "foot1", "hand1", "tail", "tail", ""}},
    {"pachycephalosaur_ochre", {"head", "foot1", "hand1", "tail", "head", ""}},
    {"spinosaur_river", {"head", "foot1", "hand1", "tail", "head", ""}},
    {"parasaurolophus_reed", {"head", "foot1", "hand1", "tail", "head", ""}},
    {"pterosaur_gull", {"head", "foot1", "hand1", "foot2", "head", ""}},
};

// Every species strikes the first two and one of its own kind, so a new body shape is tried
// against a biped, a quadruped and its own box.
std::vector<StrikeCase> Cases() {
  std::vector<StrikeCase> out;
  for (const Kit& att : kKits) {
    std::vector<const char*> victims = {kKits[0].fighter, kKits[1].fighter};
    if (&att != &kKits[0] && &att != &kKits[1]) victims.push_back(att.fighter);
    for (const char* vic : victims)
      for (int m = 0; m <= static_cast<int>(Move::DuckThrow); ++m)
        out.push_back({att.fighter, vic, static_cast<Move>(m), att.parts[m]});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Fighters, StrikeLands, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StrikeCase>& i) {
                           return std::string(i.param.attacker) + "_" + MoveName(i.param.move) +
                                  "_on_" + i.param.victim;
                         });

TEST_F(FighterContentTest, AJumpLandsAndTheFighterCanJumpAgain) {
  for (const char* f :
       {"trex_crimson", "triceratops_sand", "stegosaur_slate", "velociraptor_ash",
        "ankylosaur_jade", "pachycephalosaur_plum", "spinosaur_delta", "parasaurolophus_dusk"}) {
    Build(f, f, 3.0f);
    Run(0.4);
    Animator& anim = *a->GetComponent<Animator>();
    for (int jump = 0; jump < 2; ++jump) {
      Control(a).Jump();
      Run(0.1);
      EXPECT_EQ(anim.currentStateName(), "Jump") << f << " jump " << jump;
      Run(1.2);
      EXPECT_EQ(anim.currentStateName(), "Idle") << f << " back on its feet after jump " << jump;
    }
  }
}

// The spinosaur spits its jet from the jaws: nothing sits in them between throws, and the jet
// strikes the opponent and flies on through instead of fading at the first hit.
TEST_F(FighterContentTest, TheSpinosaursJetFliesOnThroughTheOpponent) {
  Build("spinosaur_river", "trex_green", 3.0f);
  Run(0.4);
  EXPECT_FALSE(Control(a).projectileModel->activeSelf());
  Control(a).Duck();
  Run(0.3);
  Control(a).HitRight();
  const float hp = Stats(v).curHp;
  for (int i = 0; i < 90 && test::Events(*world, "stun").empty(); ++i) Run(1.0 / 60);
  ASSERT_FALSE(test::Events(*world, "stun").empty()) << "the jet never struck";
  EXPECT_LT(Stats(v).curHp, hp);
  GameObject* jet = Control(a).thrownProjectile();
  ASSERT_NE(jet, nullptr);
  EXPECT_TRUE(jet->GetComponent<Projectile>()->activated) << "still able to strike";
  Run(0.4);
  EXPECT_GT(jet->transform().position().x, v->transform().position().x) << "out the far side";
}

// The parasaurolophus's call rolls out as a wave: at a distance its crest swing falls short
// of, the wave is shown, reaches the opponent and lands as a blow of the head, and is put
// away once the call is over.
TEST_F(FighterContentTest, TheCrestCallReachesWhereTheCrestDoesNot) {
  const float gap = 4.0f;
  Build("parasaurolophus_reed", "trex_green", gap);
  Run(0.4);
  const float hp = Stats(v).curHp;
  Control(a).HitUp();
  Run(1.0);
  EXPECT_EQ(Stats(v).curHp, hp) << "the swing reaches " << gap << " past the body";
  GameObject* wave = a->Find("Body/Neck/Head/SoundWave");
  ASSERT_NE(wave, nullptr);
  EXPECT_FALSE(wave->activeSelf());
  Stats(a).curSkill = Stats(a).skill;
  Control(a).Skill();
  Run(0.6);
  EXPECT_TRUE(wave->activeSelf()) << "the call is seen";
  Run(1.0);
  EXPECT_LT(Stats(v).curHp, hp) << "the call never reached the opponent";
  const auto parts = Parts();
  EXPECT_NE(std::find(parts.begin(), parts.end(), "head"), parts.end());
  EXPECT_FALSE(wave->activeSelf());
}

// The pterosaur flies: the jump control climbs and the duck control dives, it holds its height
// in between, a stun drops it out of the air, and it hangs in the air again once it is free.
TEST_F(FighterContentTest, ThePterosaurClimbsHoversDivesAndDropsWhenStunned) {
  Build("pterosaur_gull", "trex_green", 3.0f);
  Run(0.4);
  DinoControl& ctl = Control(a);
  ASSERT_TRUE(ctl.isFloater);
  auto y = [&] { return a->transform().position().y; };
  const float ground = y();
  for (int i = 0; i < 30; ++i) {
    ctl.Jump();
    Run(1.0 / 60);
  }
  Run(1.0);
  const float high = y();
  EXPECT_GT(high, ground + 1.5f) << "climbs";
  EXPECT_EQ(a->GetComponent<Animator>()->currentStateName(), "Idle") << "no hop, it flies";
  Run(1.5);
  EXPECT_NEAR(y(), high, 0.3f) << "holds its height";
  ctl.Duck();
  for (int i = 0; i < 12; ++i) {
    ctl.Duck();
    Run(1.0 / 60);
  }
  ctl.UnDuck();
  Run(0.6);
  EXPECT_LT(y(), high - 0.5f) << "dives";
  for (int i = 0; i < 30; ++i) {
    ctl.Jump();
    Run(1.0 / 60);
  }
  Run(0.6);
  ctl.Lock(2.5f);
  Run(2.3);
  EXPECT_LT(y(), ground + 0.2f) << "a stunned flier falls";
  Run(1.0);
  EXPECT_FALSE(ctl.isLocked);
  EXPECT_EQ(a->GetComponent<Rigidbody2D>()->gravityScale, 0.f) << "flying again";
}

TEST_F(FighterContentTest, DuckingShowsTheShieldAndStandingUpPutsItAway) {
  Build("trex_green", "triceratops_blue", 3.0f);
  Run(0.4);
  GameObject* on = a->Find("Body/ShieldOn");
  ASSERT_NE(on, nullptr);
  EXPECT_FALSE(on->activeSelf());
  Control(a).Duck();
  Run(0.3);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_TRUE(Stats(a).isShielding);
  Control(a).UnDuck();
  Run(0.3);
  EXPECT_FALSE(on->activeSelf());
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// Two computer-played fighters, as a duel sets them up (aggressiveness 100), fight until one
// falls: the fight must end well inside four minutes and several body parts must land.
TEST_F(FighterContentTest, TwoComputerFightersFinishAFightWithSeveralBodyParts) {
  const std::pair<const char*, const char*> pairs[] = {
      {"trex_green", "triceratops_sand"},
      {"triceratops_blue", "trex_crimson"},
      {"trex_crimson", "trex_green"},
      {"triceratops_sand", "triceratops_blue"},
      {"stegosaur_moss", "trex_green"},
      {"triceratops_sand", "stegosaur_slate"},
      {"velociraptor_dune", "stegosaur_moss"},
      {"velociraptor_ash", "velociraptor_dune"},
      {"ankylosaur_jade", "velociraptor_ash"},
      {"trex_green", "ankylosaur_bark"},
      {"pachycephalosaur_ochre", "triceratops_blue"},
      {"ankylosaur_bark", "pachycephalosaur_plum"}};
  for (const auto& [f1, f2] : pairs) {
    Build(f1, f2, 4.0f);
    for (GameObject* f : {a, v}) {
      DinoAI* ai = f->GetComponent<DinoAI>();
      ai->enabled = true;
      ai->aggressiveness = 100;
    }
    double t = 0;
    while (t < 240 && !Control(a).isDead && !Control(v).isDead) {
      Run(1);
      t += 1;
    }
    EXPECT_TRUE(Control(a).isDead || Control(v).isDead) << f1 << " against " << f2;
    std::set<std::string> parts;
    for (const auto& l : test::Events(*world, "hit")) {
      size_t p = l.find("\"part\":\"");
      if (p != std::string::npos) parts.insert(l.substr(p + 8, l.find('"', p + 8) - p - 8));
    }
    EXPECT_GE(parts.size(), 3u) << f1 << " against " << f2;
  }
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// An army enemy against a duel fighter, both played by the computer: it is drawn small, comes
// for the fighter and lands blows, falls far sooner than a duel fighter would, and is taken
// off the field a few seconds after it falls.
TEST_F(FighterContentTest, AnArmyEnemyIsSmallAndWeakAndLeavesAfterItFalls) {
  for (const char* enemy : {"army/raptor_hatchling", "army/compsognathus", "army/dimorphodon"}) {
    Build("trex_green", enemy, 2.0f);
    EXPECT_LT(std::fabs(v->transform().localScale.x), 0.7f) << enemy;
    EXPECT_LT(Stats(v).maxHp * 4, Stats(a).maxHp) << enemy;
    EXPECT_FALSE(Stats(v).fighterName.empty()) << enemy << " names itself on screen";
    for (GameObject* f : {a, v}) f->GetComponent<DinoAI>()->enabled = true;
    double t = 0;
    while (t < 60 && !Control(v).isDead) {
      Run(0.5);
      t += 0.5;
    }
    ASSERT_TRUE(Control(v).isDead) << enemy << " still standing after a minute";
    EXPECT_LT(Stats(a).curHp, Stats(a).maxHp) << enemy << " never struck";
    Run(3.5);
    EXPECT_EQ(world->Find("Victim"), nullptr) << enemy << " stays on the field";
  }
}

// The flock's fliers hang in the air on no gravity while they live; one that falls drifts up
// and away instead of lying on the field.
TEST_F(FighterContentTest, AFallenDimorphodonDriftsUpAndAway) {
  Build("trex_green", "army/dimorphodon", 2.0f);
  Run(0.5);
  EXPECT_EQ(v->GetComponent<Rigidbody2D>()->gravityScale, 0.f);
  const float y = v->transform().position().y;
  Stats(v).curHp = 0;
  Run(2.0);
  ASSERT_TRUE(Control(v).isDead);
  EXPECT_GT(v->transform().position().y, y + 0.2f);
}

// The giant is the armies' elite: bigger, tougher and harder-hitting than a duel fighter,
// slower on its feet, and like every army enemy it leaves the field after it falls.
TEST_F(FighterContentTest, TheGiantOutweighsADuelFighterAndStillLeavesAfterItFalls) {
  Build("trex_green", "army/giant", 2.0f);
  EXPECT_GT(std::fabs(v->transform().localScale.x), 1.1f);
  EXPECT_GT(Stats(v).attack, Stats(a).attack);
  EXPECT_LT(Stats(v).speed, Stats(a).speed);
  EXPECT_FALSE(Stats(v).fighterName.empty());
  for (GameObject* f : {a, v}) f->GetComponent<DinoAI>()->enabled = true;
  double t = 0;
  while (t < 120 && !Control(a).isDead && !Control(v).isDead) {
    Run(0.5);
    t += 0.5;
  }
  ASSERT_TRUE(Control(a).isDead || Control(v).isDead) << "no knock-out in two minutes";
  Stats(v).curHp = 0;
  Run(4.0);
  EXPECT_EQ(world->Find("Victim"), nullptr) << "the giant stays on the field";
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// Every species against every other, each on either side, both played by the computer with
// their own health (a headless fight takes a fraction of a second): it ends with a knock-out
// inside four minutes, and the blows that land come from at least three body parts (a species
// whose strikes never reach a certain body shape shows up here as a fight won on a single
// part, or not won at all).
struct Matchup {
  const char* left;
  const char* right;
};

class SpeciesMatrix : public FighterContentTest, public ::testing::WithParamInterface<Matchup> {};

TEST_P(SpeciesMatrix, EndsWithAKnockOutAndBlowsFromThreeParts) {
  const Matchup& m = GetParam();
  Build(m.left, m.right, 4.0f);
  for (GameObject* f : {a, v}) {
    DinoAI* ai = f->GetComponent<DinoAI>();
    ai->enabled = true;
    ai->aggressiveness = 100;
  }
  double t = 0;
  while (t < 240 && !Control(a).isDead && !Control(v).isDead) {
    Run(1);
    t += 1;
  }
  EXPECT_TRUE(Control(a).isDead || Control(v).isDead) << "no knock-out in " << t << " s";
  std::set<std::string> parts;
  for (const auto& l : test::Events(*world, "hit")) {
    size_t p = l.find("\"part\":\"");
    if (p != std::string::npos) parts.insert(l.substr(p + 8, l.find('"', p + 8) - p - 8));
  }
  EXPECT_GE(parts.size(), 3u);
}

std::vector<Matchup> Matchups() {
  std::vector<Matchup> out;
  for (const Kit& l : kKits)
    for (const Kit& r : kKits)
      if (&l != &r) out.push_back({l.fighter, r.fighter});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Roster, SpeciesMatrix, ::testing::ValuesIn(Matchups()),
                         [](const ::testing::TestParamInfo<Matchup>& i) {
                           return std::string(i.param.left) + "_vs_" + i.param.right;
                         });

}  // namespace
}  // namespace cc
