// The real game, killed with SIGKILL during fights that write counters: after every kill the
// store file passes SQLite's integrity check, opens without being taken for damaged, and holds
// every value the run's trace had reported as written (the trace is written line by line; a
// line the kill cut short is ignored). Several runs go at once, each lane on its own store that
// carries over from one kill to the next, as a phone's store does.
//
// The moments of the kills are aimed by what each run's trace shows, never by guessed times: at
// the fight's start, right after its k-th write, or at a random moment of the fight as long as
// fights have been seen to last; some land anywhere before the fight, from before the store
// exists. So the kills fall where they should on a machine of any speed; a machine too slow to
// reach the wanted number of kills in the time this test allows gets a report, not a failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/prefs/prefs_test_dir.h"
#include "platform/project_settings.h"

#if defined(__SANITIZE_ADDRESS__)
#define CC_QUALITY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CC_QUALITY_SANITIZED 1
#endif
#endif

namespace cc::test {
namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

// What this test aims for, and how long it may take before it settles for fewer kills: the full
// time with all lanes, less with fewer cores, where the rest of the suite waits for these.
// Half of the kills are wanted inside the fight.
#ifdef CC_QUALITY_SANITIZED
constexpr int kKills = 40;
constexpr unsigned kMaxLanes = 6;
constexpr int kBudgetSeconds = 100;
#else
constexpr int kKills = 240;
constexpr unsigned kMaxLanes = 8;
constexpr int kBudgetSeconds = 60;
#endif
constexpr int kKillsInFight = kKills / 2;
constexpr int kMaxRuns = kKills * 3;

// One lane per core this process may run on (at least two, so runs still overlap): more would
// only make every run slower and the kills no more frequent.
unsigned Lanes() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
  return std::clamp(static_cast<unsigned>(cores), 2u, kMaxLanes);
}

std::chrono::seconds Budget(unsigned lanes) {
  return std::chrono::seconds(std::max<int>(
      kBudgetSeconds * static_cast<int>(lanes) / static_cast<int>(kMaxLanes), kBudgetSeconds / 3));
}

// The value a traced write left: kind and value as the trace wrote them.
struct Written {
  std::string kind;
  nlohmann::json value;
};

// The scenes whose fights write counters: the watched duel, and every scene of the project
// with a fight or an army in it. Scenes with a player get keys pressed for them (see Mash), so
// the player fights too.
std::vector<std::string> FightScenes() {
  std::vector<std::string> scenes = {"DuelWatch"};
  for (const std::string& s : ProjectSettings::Load(CC_CONTENT_DIR).scenes) {
    std::ifstream in(std::string(CC_CONTENT_DIR) + "/scenes/" + s + ".json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool fights = text.find("\"DinoGameManager\"") != std::string::npos ||
                        text.find("\"MobSpawner\"") != std::string::npos;
    if (fights && std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
  }
  return scenes;
}

// Player one walks both ways and strikes all the time, for the whole run.
std::string Mash() {
  nlohmann::json events = nlohmann::json::array();
  const char* strikes[] = {"J", "K", "L", "I"};
  for (int i = 0; i < 27 * 4; ++i) {
    const double t = 0.25 * i;
    if (i % 16 == 0)
      events.push_back({{"t", t}, {"key", (i / 16) % 2 ? "A" : "D"}, {"down", true}});
    if (i % 16 == 12)
      events.push_back({{"t", t}, {"key", (i / 16) % 2 ? "A" : "D"}, {"down", false}});
    events.push_back({{"t", t}, {"key", strikes[i % 4]}});
  }
  return nlohmann::json{{"events", events}}.dump();
}

std::vector<std::string> GameArgs(const std::string& scene, const std::string& input,
                                  const std::string& prefs, const std::string& trace, int run) {
  return {CC_GAME_BINARY,      "--headless", "--scene", scene,     "--seconds", "27",      "--seed",
          std::to_string(run), "--input",    input,     "--prefs", prefs,       "--trace", trace};
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& s : args) argv.push_back(const_cast<char*>(s.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

bool IsEvent(std::string_view line, std::string_view event) {
  return line.find("\"event\":\"" + std::string(event) + "\"") != std::string_view::npos;
}

// Every complete "pref" line of the trace, the latest per key; true once the fight had begun.
bool ReadTrace(const std::string& path, std::map<std::string, Written>& out, int& lines) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool fighting = false;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    const std::string_view line(text.data() + start, nl - start);
    fighting |= IsEvent(line, "fight_start");
    if (!IsEvent(line, "pref")) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || j.value("event", "") != "pref") continue;
    out[j["key"]] = {j["kind"], j["value"]};
    ++lines;
  }
  return fighting;
}

// "" when the store holds what was reported, else what is wrong.
std::string Compare(const PrefStore& store, const std::map<std::string, Written>& expected) {
  for (const auto& [key, w] : expected) {
    if (!store.HasKey(key)) return "key " + key + " is missing";
    if (w.kind == "int") {
      // A later write of a counter may have committed before the kill cut its trace line.
      if (store.GetInt(key) < w.value.get<int64_t>())
        return "key " + key + " holds " + std::to_string(store.GetInt(key)) + ", reported " +
               w.value.dump();
    } else if (w.kind == "float") {
      if (w.value.is_number() && store.GetFloat(key) != w.value.get<float>())
        return "key " + key + " holds " + std::to_string(store.GetFloat(key)) + ", reported " +
               w.value.dump();
    } else if (store.GetString(key) != w.value.get<std::string>()) {
      return "key " + key + " holds \"" + store.GetString(key) + "\", reported " + w.value.dump();
    }
  }
  return "";
}

// When a run is to be killed, in terms of what its trace shows.
struct Plan {
  enum Kind {
    kAnywhere,     // `delay` after the start, from before the store exists up to the fight
    kFightStart,   // as soon as the fight has begun
    kAfterWrites,  // right after the fight's `writes`-th traced write, or `delay` into the
                   // fight when it writes less (a store holding better records than the fight)
    kInFight,      // `delay` after the fight began
  } kind = kFightStart;
  Micros delay{0};
  int writes = 0;
};

struct Lane {
  std::string prefs, trace, scene;
  pid_t pid = -1;  // -1 between runs
  Plan plan;
  Clock::time_point startedAt;
  // What the watcher saw of the running run's trace.
  size_t traceRead = 0;
  std::string partial;
  bool fightSeen = false, killed = false;
  Clock::time_point fightSeenAt;
  int writesInFight = 0;
  std::map<std::string, Written> expected;  // over every run of this lane since its reset
  int runs = 0;
};

// How long runs take to reach their fight and how long and busy the fights are, from what the
// watcher saw; plans are drawn from these.
struct Seen {
  Micros toFight{0}, fight{0};
  int writesPerFight = 1;
  void Fight(Micros t) { toFight = toFight.count() ? (toFight * 3 + t) / 4 : t; }
  void FightLength(Micros t, int writes) {
    // Typical rather than the most: plans past a run's end only add runs that finish first.
    fight = fight.count() ? (fight * 3 + t) / 4 : t;
    writesPerFight = std::max(1, (writesPerFight * 3 + writes) / 4);
  }
};

// Watches every lane's trace and kills each run when its plan says, on a thread of its own, so
// the checks of one lane never make another's kill late. A run is only killed while its process
// is unreaped (see the test), so the pid cannot belong to anyone else.
class Killer {
 public:
  explicit Killer(std::vector<Lane>& lanes) : lanes_(lanes), thread_([this] { Loop(); }) {}
  ~Killer() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
      for (Lane& l : lanes_)
        if (l.pid > 0) ::kill(l.pid, SIGKILL);
    }
    thread_.join();
    for (Lane& l : lanes_)
      if (l.pid > 0) ::waitpid(l.pid, nullptr, 0);
  }
  std::mutex& mutex() { return mu_; }
  Seen& seen() { return seen_; }

 private:
  // Takes in the lines the run added to its trace since the last look.
  void Follow(Lane& l, Clock::time_point now) {
    std::ifstream in(l.trace, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(l.traceRead));
    char buf[8192];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
      l.partial.append(buf, static_cast<size_t>(in.gcount()));
      l.traceRead += static_cast<size_t>(in.gcount());
    }
    size_t start = 0;
    for (size_t nl; (nl = l.partial.find('\n', start)) != std::string::npos; start = nl + 1) {
      const std::string_view line(l.partial.data() + start, nl - start);
      if (!l.fightSeen && IsEvent(line, "fight_start")) {
        l.fightSeen = true;
        l.fightSeenAt = now;
        seen_.Fight(std::chrono::duration_cast<Micros>(now - l.startedAt));
      } else if (l.fightSeen && IsEvent(line, "pref")) {
        ++l.writesInFight;
      }
    }
    l.partial.erase(0, start);
  }

  bool Due(const Lane& l, Clock::time_point now) const {
    switch (l.plan.kind) {
      case Plan::kAnywhere:
        return now >= l.startedAt + l.plan.delay;
      case Plan::kFightStart:
        return l.fightSeen;
      case Plan::kAfterWrites:
        return l.fightSeen &&
               (l.writesInFight >= l.plan.writes || now >= l.fightSeenAt + l.plan.delay);
      case Plan::kInFight:
        return l.fightSeen && now >= l.fightSeenAt + l.plan.delay;
    }
    return false;
  }

  void Loop() {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (stop_) return;
        const auto now = Clock::now();
        for (Lane& l : lanes_) {
          if (l.pid <= 0 || l.killed) continue;
          Follow(l, now);
          if (Due(l, now)) {
            ::kill(l.pid, SIGKILL);
            l.killed = true;
          }
        }
      }
      // Often enough to land within a frame or two of what the trace shows, seldom enough to
      // leave the cores to the runs.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::vector<Lane>& lanes_;
  std::mutex mu_;
  Seen seen_;
  bool stop_ = false;
  std::thread thread_;
};

TEST(StoreUnderKill, EveryReportedWriteSurvivesSigkill) {
  PrefsTestDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  const std::vector<std::string> scenes = FightScenes();
  const std::string input = dir.File("mash.json");
  std::ofstream(input) << Mash();
  int run = 0, kills = 0, killsInFight = 0, finished = 0, tracedWrites = 0;
  std::map<std::string, int> killsPerScene;

  std::vector<Lane> lanes(Lanes());
  for (size_t i = 0; i < lanes.size(); ++i) {
    lanes[i].prefs = dir.File("lane" + std::to_string(i) + ".sqlite3");
    lanes[i].trace = dir.File("lane" + std::to_string(i) + ".jsonl");
  }
  Killer killer(lanes);

  // Every lane's first run is killed as its fight starts, so every machine sees kills in fights
  // however few runs fit; later plans spread over the whole run.
  auto draw = [&](const Lane& l) {
    const Seen& s = killer.seen();
    Plan p;
    if (l.runs == 1) return p;
    const int pick = std::uniform_int_distribution<int>(0, 99)(rng);
    auto upTo = [&](Micros m) {
      return Micros(std::uniform_int_distribution<long>(0, std::max<long>(m.count(), 0))(rng));
    };
    if (pick < 20) {
      p.kind = Plan::kAnywhere;
      p.delay = upTo(s.toFight);
    } else if (pick < 30) {
      p.kind = Plan::kFightStart;
    } else if (pick < 65) {
      p.kind = Plan::kAfterWrites;
      p.writes = std::uniform_int_distribution<int>(1, s.writesPerFight)(rng);
      p.delay = (s.fight.count() ? s.fight : s.toFight) * 9 / 10;
    } else {
      p.kind = Plan::kInFight;
      // Until a fight has been seen to its end, as long as the way to it took.
      p.delay = upTo((s.fight.count() ? s.fight : s.toFight) * 9 / 10);
    }
    return p;
  };
  auto start = [&](Lane& l) {
    // Every fourth run starts from an empty store, so new best combos keep being written and
    // kills also land while a store is being created; the others carry on from the last kill.
    if (++l.runs % 4 == 0) {
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(l.prefs + suffix);
      l.expected.clear();
    }
    // A run killed before it opened its trace must not seem to report the last run's writes.
    std::filesystem::remove(l.trace);
    l.scene = scenes[static_cast<size_t>(run) % scenes.size()];
    std::lock_guard<std::mutex> lock(killer.mutex());
    l.plan = draw(l);
    l.traceRead = 0;
    l.partial.clear();
    l.fightSeen = l.killed = false;
    l.writesInFight = 0;
    l.pid = Spawn(GameArgs(l.scene, input, l.prefs, l.trace, ++run));
    l.startedAt = Clock::now();
  };
  for (Lane& l : lanes) start(l);

  const auto began = Clock::now();
  const auto deadline = began + Budget(static_cast<unsigned>(lanes.size()));
  auto enough = [&] {
    return (kills >= kKills && killsInFight >= kKillsInFight) || run >= kMaxRuns ||
           Clock::now() >= deadline;
  };
  LogCapture log;
  // Past the time allowed no new run starts; the running ones still play out their plans.
  for (size_t live = lanes.size(); live > 0;) {
    // Seen ended but not reaped yet: until it is taken off its lane the pid stays ours.
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
    Lane* lane = nullptr;
    {
      std::lock_guard<std::mutex> lock(killer.mutex());
      for (Lane& l : lanes)
        if (l.pid == info.si_pid) lane = &l;
      ASSERT_NE(lane, nullptr) << "a child that is not a lane's run";
      lane->pid = -1;
      if (!lane->killed && lane->fightSeen)
        killer.seen().FightLength(
            std::chrono::duration_cast<Micros>(Clock::now() - lane->fightSeenAt),
            lane->writesInFight);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(info.si_pid, &status, 0), info.si_pid);
    const bool fighting = ReadTrace(lane->trace, lane->expected, tracedWrites);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++kills;
      ++killsPerScene[lane->scene];
      killsInFight += fighting;
    } else {
      ++finished;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << lane->scene << ": a run ended by itself with status " << status;
      if (lane->scene == "DuelWatch") {
        EXPECT_TRUE(fighting) << "a whole watched duel without its fight starting";
      }
    }
    // A kill before the game created its store leaves nothing to check.
    if (std::filesystem::exists(lane->prefs)) {
      ASSERT_EQ(PrefsTestDir::IntegrityCheck(lane->prefs), "ok") << lane->prefs;
    }
    {
      auto store = PrefStore::Open(lane->prefs);
      const std::string wrong = Compare(*store, lane->expected);
      ASSERT_EQ(wrong, "") << lane->prefs << " (" << lane->scene << ") after " << kills << " kills";
    }
    if (enough())
      --live;
    else
      start(*lane);
  }
  EXPECT_TRUE(log.lines().empty()) << "a killed run left a store taken for damaged: "
                                   << (log.lines().empty() ? "" : log.lines().front());
  EXPECT_GT(killsInFight, 0) << "no kill landed during a fight";
  EXPECT_GT(tracedWrites, 0) << "the fights wrote nothing, so no kill tested a write";
  RecordProperty("kills", kills);
  RecordProperty("kills_in_fight", killsInFight);
  RecordProperty("traced_writes", tracedWrites);
  const long tookMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
  std::string perScene;
  for (const auto& [scene, n] : killsPerScene)
    perScene += (perScene.empty() ? "" : ", ") + scene + " " + std::to_string(n);
  const Seen& s = killer.seen();
  std::printf(
      "store under kill: %d kills (%d during the fight; %s), %d runs that finished first, %d "
      "traced writes checked, %zu lanes, %.1f s; the fight starts %ld ms into a run and lasts "
      "%ld ms\n",
      kills, killsInFight, perScene.c_str(), finished, tracedWrites, lanes.size(),
      static_cast<double>(tookMs) / 1000, static_cast<long>(s.toFight.count() / 1000),
      static_cast<long>(s.fight.count() / 1000));
  if (kills < kKills || killsInFight < kKillsInFight)
    std::printf(
        "store under kill: this machine fit %d of the %d kills wanted (%d of %d in the fight) in "
        "the time allowed; every one of them was checked\n",
        kills, kKills, killsInFight, kKillsInFight);
}

}  // namespace
}  // namespace cc::test
