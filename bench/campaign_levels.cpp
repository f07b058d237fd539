// How long campaign levels take, and how often they are won, with the computer standing in for
// the player: each level is prepared as the game prepares it ("Preparation" with "targetLevel"),
// headless, and once the fight starts the player's fighter is handed to its computer opponent at
// the campaign's own computer settings (those of its single opponents). A knocked-out
// stand-in takes the revive offer up to `revives` times, as a player keen to finish would.
// Prints, per level and seed, the fight length (game seconds from the start to the final
// outcome, the revive offers' countdowns left out), the outcome and the revives taken, then the
// median length, the wins without a revive and the wins in all (docs/campaign.md keeps the
// figures):
//   campaign_levels [seeds=5] [revives=3] [level ...=0 9 25 49]
// CC_CONTENT=dir plays another content folder (a tuning trial generated into a copy).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fight/dino_game_manager.h"
#include "fight/mob_spawner.h"
#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace {

using namespace cc;

constexpr float kFrame = 1.f / 60.f;
constexpr int kCampaignLength = 10;
constexpr double kLongest = 300;  // game seconds of fighting; still going then: undecided

struct Result {
  double seconds = 0;
  bool won = false;
  bool decided = false;
  int revives = 0;
  std::string army;  // the army's counter at the end ("RAPTOR DEFEATED: 4 OF 10")
};

// The computer settings the stand-in plays at: those of its campaign's opponents, read off the
// opponent of the campaign's first level (a single one). An army's enemies may be tuned apart.
struct Skill {
  float aggressiveness = 50, duckTendency = 50, jumpTendency = 50;
  bool alwaysApproach = false;
  float closeBand = 3, middleBand = 5, farBand = 7.5f;
  float closeRate = 1, middleRate = 1, farRate = 1;
  float attackRate = 1, reactionDelay = 0, shieldChance = 0;  // its difficulty
  std::string personality, difficulty;  // what a first tick still to come applies

  // Every field `DinoAI::ApplyPresets` sets, and the names it reads, so the stand-in plays
  // exactly as the opponent whether or not its own first tick has run.
  template <class From, class To>
  static void Move(From& from, To& to) {
    to.aggressiveness = from.aggressiveness;
    to.duckTendency = from.duckTendency;
    to.jumpTendency = from.jumpTendency;
    to.alwaysApproach = from.alwaysApproach;
    to.closeBand = from.closeBand;
    to.middleBand = from.middleBand;
    to.farBand = from.farBand;
    to.closeRate = from.closeRate;
    to.middleRate = from.middleRate;
    to.farRate = from.farRate;
    to.attackRate = from.attackRate;
    to.reactionDelay = from.reactionDelay;
    to.shieldChance = from.shieldChance;
    to.personality = from.personality;
    to.difficulty = from.difficulty;
  }
};

std::unique_ptr<World> Prepared(int level, uint64_t seed) {
  WorldOptions wo;
  const char* content = std::getenv("CC_CONTENT");
  wo.contentRoot = content && *content ? content : CC_CONTENT_DIR;
  wo.seed = seed;
  wo.prefsPath = ":memory:";
  auto world = std::make_unique<World>(wo);
  EngineOptions eo;
  eo.headless = true;
  if (!InstallEngine(*world, eo)) return nullptr;
  world->prefs().SetInt("targetLevel", level);
  if (!world->LoadSceneNow("Preparation")) return nullptr;
  return world;
}

Skill CampaignSkill(int level) {
  Skill k;
  auto world = Prepared(level / kCampaignLength * kCampaignLength, 1);
  for (int i = 0; world && i < 120; ++i) {
    world->Frame(kFrame);
    const auto* gm = world->FindObjectOfType<DinoGameManager>();
    const DinoAI* ai = gm && gm->fighter2 ? gm->fighter2->GetComponent<DinoAI>() : nullptr;
    if (!ai || i < 30) continue;  // past its first tick, which applies its presets
    Skill::Move(*ai, k);
    break;
  }
  return k;
}

Result Play(int level, uint64_t seed, int revives, const Skill& skill) {
  Result r;
  auto owned = Prepared(level, seed);
  if (!owned) return r;
  World& world = *owned;
  DinoGameManager* gm = nullptr;
  bool handedOver = false;
  double fought = 0;  // game seconds with the fighters unlocked
  for (int frame = 0; fought < kLongest && frame < 200000; ++frame) {
    world.Frame(kFrame);
    if (!gm) gm = world.FindObjectOfType<DinoGameManager>();
    if (!gm || !gm->fighter1) continue;
    DinoControl& player = *gm->fighter1;
    if (!player.isLocked) fought += world.deltaTime();
    if (!player.isLocked && !handedOver) {
      if (DinoAI* ai = player.GetComponent<DinoAI>()) {
        Skill::Move(skill, *ai);
        ai->enabled = true;
      }
      handedOver = true;
    }
    if (gm->revivePanel && gm->revivePanel->activeSelf() && r.revives < revives) {
      gm->Revive();
      ++r.revives;
    }
    const bool final =
        (gm->winGame && gm->winGame->activeSelf()) || (gm->loseGame && gm->loseGame->activeSelf());
    if (final) {
      r.decided = true;
      r.won = !player.isDead;
      break;
    }
  }
  r.seconds = fought;
  if (gm && gm->spawner && gm->spawner->killCountText) r.army = gm->spawner->killCountText->text;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int revives = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3;
  std::vector<int> levels;
  for (int i = 3; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty()) levels = {0, 9, 25, 49};
  cc::Log::SetQuiet(true);
  std::printf(
      "level: per seed seconds, W won / L lost / - undecided, +revives taken"
      " | median s | won without a revive | won\n");
  for (int level : levels) {
    std::vector<double> lengths;
    int won = 0, wonClean = 0;
    std::string line, army;
    const Skill skill = CampaignSkill(level);
    for (int s = 1; s <= seeds; ++s) {
      const Result r = Play(level, static_cast<uint64_t>(s), revives, skill);
      lengths.push_back(r.seconds);
      won += r.won;
      wonClean += r.won && r.revives == 0;
      char cell[48];
      std::snprintf(cell, sizeof cell, " %.1f%c%s", r.seconds,
                    r.decided ? (r.won ? 'W' : 'L') : '-',
                    r.revives ? ("+" + std::to_string(r.revives)).c_str() : "");
      line += cell;
      if (!r.army.empty()) army += (army.empty() ? "" : "; ") + r.army;
    }
    std::sort(lengths.begin(), lengths.end());
    const size_t n = lengths.size();
    const double median = n % 2 ? lengths[n / 2] : (lengths[n / 2 - 1] + lengths[n / 2]) / 2;
    std::printf("%d:%s | %.1f | %d/%d | %d/%d\n", level, line.c_str(), median, wonClean, seeds, won,
                seeds);
    if (!army.empty()) std::printf("  army at the end: %s\n", army.c_str());
  }
  return 0;
}
