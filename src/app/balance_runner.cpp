/*
 * Plays computer-controlled duels for ordered pairs of species and turns the outcomes into one
 * JSON report. Run loads the scene once to read the roster, whose positions serve as species ids
 * from then on, builds the fight list and hands it to RunAll. That forks one child per fight; the
 * child plays it in its own World through RunFight and sends a FightResult back over a pipe as
 * JSON. results[i] belongs to fights[i], whatever order the children finish in. Matchup folds both
 * directions of a pair into one entry and fills Totals, so it has to run for all pairs before
 * SpeciesTable and Report read them.
 */
#include "app/balance_runner.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>

#include "common/pref_keys.h"
#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "menus/duel_character_displayer.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/trace.h"
#include "platform/world.h"

namespace cc {
namespace {

using json = nlohmann::ordered_json;

constexpr const char* kScene = "DuelWatch";
// The titles under which RunFight stores each side's pick in the preferences; the fighters
// themselves are looked up as Side1 and Side2.
constexpr const char* kLeftTitle = "DuelWatchLeft";
constexpr const char* kRightTitle = "DuelWatchRight";
// A fixed step, so lengths and limits count game time and not how fast the machine runs: 60 frames
// make one second.
constexpr float kDt = 1.f / 60.f;

// One entry of the fight list. Swapping the two ids gives a different fight, because the sides
// change.
struct Fight {
  int left = 0, right = 0;  // roster ids
  uint64_t seed = 0;
};

// What one fight reports back to the parent, as one JSON object.
struct FightResult {
  int winner = -1;  // 0 left, 1 right, -1 a draw (no knock-out in time, or both down)
  double length = 0;
  std::map<std::string, double> damageLeft, damageRight;  // by striking part
  int skillsLeft = 0, skillsRight = 0;
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The affinity mask comes first because it respects limits such as taskset, which the count of
// online processors does not. The result is at least 1, so RunAll can start a child.
int CoresAvailable() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

// Shared by the roster world and the fight worlds, so both see the same content. Preferences stay
// in memory, which keeps one fight's picks away from the children running beside it.
WorldOptions MakeWorldOptions(const BalanceOptions& o, uint64_t seed) {
  WorldOptions wo;
  wo.contentRoot = o.contentDir.empty() ? CC_CONTENT_DIR : o.contentDir;
  wo.prefsPath = ":memory:";
  wo.seed = seed;
  wo.headless = true;
  return wo;
}

// Null when the scene has no such object or the object lacks the component, so callers test the
// result before use.
DuelCharacterDisplayer* Side(World& world, const char* name) {
  GameObject* g = world.Find(std::string("Fighters/") + name);
  return g ? g->GetComponent<DuelCharacterDisplayer>() : nullptr;
}

// The roster's species names, read from the watch duel's left side.
std::vector<std::string> RosterNames(const BalanceOptions& o) {
  // The seed is arbitrary here, since no fight is played. Any failure gives an empty list, which
  // Run reports as an error.
  World world(MakeWorldOptions(o, 1));
  EngineOptions eo;
  if (!InstallEngine(world, eo) || !world.LoadSceneNow(kScene)) return {};
  RunEngineFrame(world, kDt);
  std::vector<std::string> names;
  if (DuelCharacterDisplayer* d = Side(world, "Side1"))
    for (const DuelCharacterData& c : d->characters) names.push_back(Lower(c.charName));
  return names;
}

// Reads one value from a trace line without parsing the JSON. In {"event":"hit","damage":12.5} the
// key damage gives 12.5 and event gives hit without its quotes. A missing key or an unclosed
// string gives an empty view. Escapes are not decoded, and the view points into the line, so it
// must not outlive it.
std::string_view Field(std::string_view line, std::string_view key) {
  const std::string pattern = "\"" + std::string(key) + "\":";
  const size_t p = line.find(pattern);
  if (p == std::string_view::npos) return {};
  size_t b = p + pattern.size(), e = b;
  // A quoted value starts after its quote and runs to the next one; a bare value runs to the comma
  // or closing brace.
  if (e < line.size() && line[e] == '"') {
    e = line.find('"', ++b);
  } else {
    while (e < line.size() && line[e] != ',' && line[e] != '}') ++e;
  }
  return e == std::string_view::npos ? std::string_view{} : line.substr(b, e - b);
}

// Runs in the forked child: one watch duel to a knock-out or the time limit.
FightResult RunFight(const BalanceOptions& o, const Fight& f) {
  FightResult r;
  World world(MakeWorldOptions(o, f.seed));
  // The trace is the source for the start, the end, the blows and the skills, so its lines have to
  // be kept for the whole fight.
  world.trace().KeepInMemory();
  EngineOptions eo;
  if (!InstallEngine(world, eo)) return r;
  PrefStore& prefs = world.prefs();
  // A fresh store gets the first-run choices at the first tick, which would replace these picks.
  prefs.SetInt(prefkeys::kFirstTime, 1);
  // The picks go into the store before the scene is loaded, so they are already there when its
  // objects look for them.
  prefs.SetInt(prefkeys::IdKey(kLeftTitle), f.left);
  prefs.SetInt(prefkeys::IdKey(kRightTitle), f.right);
  prefs.SetInt(prefkeys::TypeKey(kLeftTitle, f.left), 0);
  prefs.SetInt(prefkeys::TypeKey(kRightTitle, f.right), 0);
  if (!o.difficulty.empty()) prefs.SetString(prefkeys::kDuelDifficulty, o.difficulty);
  if (!world.LoadSceneNow(kScene)) return r;

  double start = -1, end = -1;
  // Index of the first trace line not yet looked at. It carries over between frames, so a line is
  // examined once however long the trace grows.
  size_t seen = 0;
  // With no separate right difficulty there is nothing to set, and the search for the computer
  // event is skipped from the start.
  bool rightSet = o.rightDifficulty.empty();
  // This limit counts from the start of the world and ends a duel whose fight_start never comes.
  // With the default of 240 it stops at 250 seconds; the check at the foot of the loop counts from
  // fight_start instead.
  while (world.time() < o.fightLimit + 10 && end < 0) {
    RunEngineFrame(world, kDt);
    const auto& lines = world.trace().lines();
    for (; seen < lines.size(); ++seen) {
      const std::string_view l = lines[seen];
      if (!rightSet && l.find("\"event\":\"computer\"") != std::string_view::npos) {
        // The right side at its own difficulty, set the way the duel set-up sets one.
        DuelCharacterDisplayer* side = Side(world, "Side2");
        // The controller or its DinoAI may still be missing at this event. rightSet then stays
        // false and a later computer event tries again.
        DinoControl* c = side ? side->GetController() : nullptr;
        if (DinoAI* ai = c ? c->GetComponent<DinoAI>() : nullptr) {
          ai->difficulty = o.rightDifficulty;
          ai->ApplyPresets();
          // Comes after the presets so that 100 stands whatever they chose.
          ai->aggressiveness = 100;
          rightSet = true;
        }
      }
      if (l.find("\"event\":\"fight_start\"") != std::string_view::npos) {
        start = world.time();
      } else if (l.find("\"event\":\"fight_end\"") != std::string_view::npos) {
        end = world.time();
      }
    }
    if (start >= 0 && world.time() - start > o.fightLimit) break;
  }

  DuelCharacterDisplayer* left = Side(world, "Side1");
  DuelCharacterDisplayer* right = Side(world, "Side2");
  const DinoControl* lc = left ? left->GetController() : nullptr;
  const DinoControl* rc = right ? right->GetController() : nullptr;
  // A winner needs a fight_end event and exactly one dead fighter. A fight cut off by the limit,
  // or one with both or neither dead, keeps the -1 of a draw.
  if (end >= 0 && lc && rc && lc->isDead != rc->isDead) r.winner = rc->isDead ? 0 : 1;
  // Without an end the length runs to the current time, and without a start it is measured from 0.
  r.length = (end >= 0 ? end : world.time()) - std::max(start, 0.0);

  // Blows and skills by side; in a mirror match both sides carry the same names, which only
  // matters for the per-side split, not for the species' totals.
  const std::string leftName = lc ? lc->gameObject().name : "";
  for (const std::string& l : world.trace().lines()) {
    const std::string_view event = Field(l, "event");
    if (event == "hit") {
      const bool isLeft = Field(l, "attacker") == leftName;
      // A hit with no part is booked under "projectile", so its damage still shows in the report.
      const std::string part(Field(l, "part"));
      const double damage = std::strtod(std::string(Field(l, "damage")).c_str(), nullptr);
      (isLeft ? r.damageLeft : r.damageRight)[part.empty() ? "projectile" : part] += damage;
    } else if (event == "skill") {
      (Field(l, "fighter") == leftName ? r.skillsLeft : r.skillsRight) += 1;
    }
  }
  return r;
}

// Child's half of the pipe format. The short keys have to match those FromJson reads.
json ToJson(const FightResult& r) {
  json j = json::object();
  j["winner"] = r.winner;
  j["length"] = r.length;
  j["dl"] = r.damageLeft;
  j["dr"] = r.damageRight;
  j["sl"] = r.skillsLeft;
  j["sr"] = r.skillsRight;
  return j;
}

// Parent's half of the pipe format. Parsing without exceptions makes empty or cut-off text return
// false, and a missing "winner" does the same. RunAll counts either as a failed fight.
bool FromJson(const std::string& text, FightResult& r) {
  const json j = json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("winner")) return false;
  r.winner = j.value("winner", -1);
  r.length = j.value("length", 0.0);
  for (const char* key : {"dl", "dr"}) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_object()) continue;
    // The second letter picks the side: "dl" fills the left map and "dr" the right.
    auto& into = key[1] == 'l' ? r.damageLeft : r.damageRight;
    for (auto part = it->begin(); part != it->end(); ++part)
      if (part->is_number()) into[part.key()] = part->get<double>();
  }
  r.skillsLeft = j.value("sl", 0);
  r.skillsRight = j.value("sr", 0);
  return true;
}

// A child still at work. fd is the parent's read end of its pipe, and index says which fight it
// plays and which result it fills.
struct Running {
  pid_t pid;
  int fd;
  size_t index;
};

// One child a fight, at most `jobs` at once; each writes its result on a pipe and exits.
bool RunAll(const BalanceOptions& o, const std::vector<Fight>& fights,
            std::vector<FightResult>& results) {
  const int jobs = o.jobs > 0 ? o.jobs : CoresAvailable();
  results.assign(fights.size(), {});
  std::vector<Running> running;
  size_t next = 0, failed = 0;
  // Empties the stdio buffers before the first fork, as a child would otherwise start with a copy
  // of the parent's unprinted text.
  std::fflush(nullptr);
  // Waits for whichever child ends next, collects its result and frees its slot. It returns false
  // only when waitpid itself fails; a failed fight is counted and the others go on.
  auto reap = [&]() {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) return false;
    auto it = std::find_if(running.begin(), running.end(),
                           [&](const Running& r) { return r.pid == pid; });
    if (it == running.end()) return true;
    std::string text;
    char buf[4096];
    // Reading ends at 0 because no write end is left open: the parent closed its copy right after
    // the fork, and the child has exited.
    for (ssize_t n; (n = ::read(it->fd, buf, sizeof buf)) > 0;) text.append(buf, n);
    ::close(it->fd);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !FromJson(text, results[it->index])) {
      const Fight& f = fights[it->index];
      std::fprintf(stderr, "cretaclash: --balance: the fight %d vs %d, seed %llu, failed\n", f.left,
                   f.right, static_cast<unsigned long long>(f.seed));
      ++failed;
    }
    running.erase(it);
    return true;
  };
  // Fills free slots first and blocks in reap only when there are none or no fights are left. With
  // 4 jobs and 10 fights, four children start at once, one more follows each reap, and the last
  // four are then waited for.
  while (next < fights.size() || !running.empty()) {
    if (next < fights.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (::pipe(fds) != 0) return false;
      const pid_t pid = ::fork();
      if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
      }
      if (pid == 0) {
        ::close(fds[0]);
        const std::string text = ToJson(RunFight(o, fights[next])).dump();
        // A short or failed write turns into exit status 1, so the parent won't take a partial
        // result for a whole one. _exit skips the exit handlers and stdio buffers inherited from
        // the parent.
        const bool ok =
            ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(ok ? 0 : 1);
      }
      ::close(fds[1]);
      running.push_back({pid, fds[0], next++});
      continue;
    }
    if (!reap()) return false;
  }
  return failed == 0;
}

// Takes a copy because it sorts. Of 10, 20, 30 and 50 it gives 25, the mean of the middle two; an
// odd count gives the middle value and an empty list 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest multiple of step: 12.34 with step 0.1 becomes 123.4 steps, then 123, then 12.3.
double Round(double x, double step) {
  return std::round(x / step) * step;
}

// The roster ids of the species asked for (the whole roster when none are); false after a
// line on stderr naming one the roster lacks.
bool PickSpecies(const BalanceOptions& o, const std::vector<std::string>& roster,
                 std::vector<int>& ids) {
  if (o.species.empty()) {
    for (size_t i = 0; i < roster.size(); ++i) ids.push_back(static_cast<int>(i));
    return true;
  }
  // Both sides of the comparison are in lower case, so the case of the name asked for doesn't
  // matter. The id is the name's position in the roster.
  for (const std::string& s : o.species) {
    auto it = std::find(roster.begin(), roster.end(), Lower(s));
    if (it == roster.end()) {
      std::fprintf(stderr, "cretaclash: --balance: no species named %s in the roster\n", s.c_str());
      return false;
    }
    ids.push_back(static_cast<int>(it - roster.begin()));
  }
  return true;
}

// Every ordered pair, mirrors included: a pair and its reverse put each species on each side.
std::vector<Fight> AllFights(const std::vector<int>& ids, int seeds) {
  // Three species with 40 seeds make 3 x 3 x 40 = 360 fights. Every pair gets the same seeds,
  // counted from 1.
  std::vector<Fight> fights;
  for (int a : ids)
    for (int b : ids)
      for (int s = 1; s <= seeds; ++s) fights.push_back({a, b, static_cast<uint64_t>(s)});
  return fights;
}

// What the report adds up across the matchups.
struct Totals {
  std::map<int, std::pair<int, int>> overall;  // id -> wins, fights (mirrors left out)
  int mirrorLeft = 0, mirrorRight = 0, mirrorDraws = 0;
};

// The report's entry for species a against b: their fights both ways round (a mirror's
// once), also counted into `totals`.
json Matchup(int a, int b, const std::vector<std::string>& roster, const std::vector<Fight>& fights,
             const std::vector<FightResult>& results, Totals& totals) {
  int aWins = 0, bWins = 0, draws = 0, leftWins = 0, rightWins = 0;
  int aSkills = 0, bSkills = 0;
  std::vector<double> lengths;
  std::map<std::string, double> aParts, bParts;
  for (size_t i = 0; i < fights.size(); ++i) {
    const Fight& f = fights[i];
    const FightResult& r = results[i];
    const bool straight = f.left == a && f.right == b;
    const bool reversed = f.left == b && f.right == a;
    // For species 2 and 5 this keeps the fights 2-5 and 5-2, so 80 of them with 40 seeds. In a
    // mirror both tests hold for the same fight, which counts as straight and is taken once.
    if (!straight && !(reversed && a != b)) continue;
    lengths.push_back(r.length);
    if (r.winner < 0) ++draws;
    (r.winner == 0 ? leftWins : rightWins) += r.winner >= 0;
    const bool aOnLeft = straight;
    // Turns a winning side into a winning species. In a reversed fight a stands on the right, so a
    // win for the left (0) goes to b.
    if (r.winner >= 0) ((r.winner == 0) == aOnLeft ? aWins : bWins) += 1;
    for (const auto& [part, dmg] : r.damageLeft) (aOnLeft ? aParts : bParts)[part] += dmg;
    for (const auto& [part, dmg] : r.damageRight) (aOnLeft ? bParts : aParts)[part] += dmg;
    (aOnLeft ? aSkills : bSkills) += r.skillsLeft;
    (aOnLeft ? bSkills : aSkills) += r.skillsRight;
  }
  const double n = static_cast<double>(lengths.size());
  json partsA = json::object(), partsB = json::object();
  // The mean is taken over all fights of the entry, including those in which the part never
  // struck.
  for (const auto& [p, d] : aParts) partsA[p] = Round(d / n, 0.1);
  for (const auto& [p, d] : bParts) partsB[p] = Round(d / n, 0.1);
  json m = json::object();
  m["a"] = roster[a];
  m["b"] = roster[b];
  m["fights"] = lengths.size();
  m["a_wins"] = aWins;
  m["b_wins"] = bWins;
  m["draws"] = draws;
  m["left_wins"] = leftWins;
  m["right_wins"] = rightWins;
  m["median_length_s"] = Round(Median(lengths), 0.01);
  m["damage_by_part_per_fight"]["a"] = partsA;
  m["damage_by_part_per_fight"]["b"] = partsB;
  m["skills_per_fight"]["a"] = Round(aSkills / n, 0.01);
  m["skills_per_fight"]["b"] = Round(bSkills / n, 0.01);
  if (a == b) {
    // A mirror: the species' wins and losses are the two sides'.
    m["a_wins"] = leftWins;
    m["b_wins"] = rightWins;
    totals.mirrorLeft += leftWins;
    totals.mirrorRight += rightWins;
    totals.mirrorDraws += draws;
  } else {
    // Draws raise the fight count but nobody's wins, so they lower the win rate of both species.
    totals.overall[a].first += aWins;
    totals.overall[a].second += static_cast<int>(lengths.size());
    totals.overall[b].first += bWins;
    totals.overall[b].second += static_cast<int>(lengths.size());
  }
  return m;
}

// Each species' wins over all its fights against the others.
json SpeciesTable(const std::vector<int>& ids, const std::vector<std::string>& roster,
                  const Totals& totals) {
  json species = json::array();
  for (int id : ids) {
    // A species that met no other has no entry here, as when a single one is asked for. It is
    // listed with 0 wins of 0 fights.
    const auto found = totals.overall.find(id);
    const auto [wins, count] =
        found == totals.overall.end() ? std::pair<int, int>{0, 0} : found->second;
    json e = json::object();
    e["species"] = roster[id];
    e["wins"] = wins;
    e["fights"] = count;
    // 50 wins in 80 fights give 0.625. The test on count avoids dividing by zero.
    e["win_rate"] = count ? Round(static_cast<double>(wins) / count, 0.001) : 0.0;
    species.push_back(std::move(e));
  }
  return species;
}

// The keys come out in the order they are set here, because json is the ordered variant.
json Report(const BalanceOptions& o, json matchups, const json& species, const Totals& totals) {
  json report = json::object();
  report["scene"] = kScene;
  report["seeds"] = o.seeds;
  report["difficulty"] = o.difficulty.empty() ? "default" : o.difficulty;
  if (!o.rightDifficulty.empty()) report["right_difficulty"] = o.rightDifficulty;
  report["fight_limit_s"] = o.fightLimit;
  report["matchups"] = std::move(matchups);
  report["species"] = species;
  report["mirrors"]["left_wins"] = totals.mirrorLeft;
  report["mirrors"]["right_wins"] = totals.mirrorRight;
  report["mirrors"]["draws"] = totals.mirrorDraws;
  return report;
}

// False after a line on stderr.
bool WriteReport(const std::string& path, const json& report) {
  std::ofstream out(path, std::ios::trunc);
  out << report.dump(1) << '\n';
  // Closing before the test flushes the buffer, so an error that shows up only then is caught too.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cretaclash: --balance: cannot write %s (%s)\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

// The table holds win rates as fractions, so 0.625 prints as 62.5 %.
void PrintSummary(const json& species, const Totals& totals) {
  for (const json& s : species)
    std::printf("%-20s %5.1f %% of %d fights\n", s["species"].get<std::string>().c_str(),
                s["win_rate"].get<double>() * 100, s["fights"].get<int>());
  std::printf("mirrors: left %d, right %d, draws %d\n", totals.mirrorLeft, totals.mirrorRight,
              totals.mirrorDraws);
}

}  // namespace

int BalanceRunner::Run(const BalanceOptions& o) {
  Log::SetQuiet(true);
  const std::vector<std::string> roster = RosterNames(o);
  Log::SetQuiet(false);
  if (roster.empty()) {
    std::fprintf(stderr, "cretaclash: --balance: the %s scene shows no roster\n", kScene);
    return 1;
  }
  std::vector<int> ids;
  if (!PickSpecies(o, roster, ids)) return 1;
  const std::vector<Fight> fights = AllFights(ids, o.seeds);
  std::vector<FightResult> results;
  Log::SetQuiet(true);  // the children's warnings would repeat once a fight
  // One failed fight is enough to end the run without a report, since the averages would rest on
  // uneven counts.
  const bool ok = RunAll(o, fights, results);
  Log::SetQuiet(false);
  if (!ok) return 1;

  Totals totals;
  json matchups = json::array();
  // The inner loop starts at ia because Matchup gathers both directions itself. Three species give
  // six entries, three of them mirrors.
  for (size_t ia = 0; ia < ids.size(); ++ia)
    for (size_t ib = ia; ib < ids.size(); ++ib)
      matchups.push_back(Matchup(ids[ia], ids[ib], roster, fights, results, totals));
  const json species = SpeciesTable(ids, roster, totals);
  if (!WriteReport(o.outFile, Report(o, std::move(matchups), species, totals))) return 1;
  PrintSummary(species, totals);
  return 0;
}

}  // namespace cc
