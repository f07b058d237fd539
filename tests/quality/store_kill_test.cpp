// The real game, killed at random moments during a fight that writes counters: after every kill the
// store file passes SQLite's integrity check, opens without being taken for damaged, and holds
// every value the run's trace had reported as written (the trace is written line by line; a
// line the kill cut short is ignored). Several runs go at once, each lane on its own store that
// carries over from one kill to the next, as a phone's store does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

#ifdef CC_QUALITY_SANITIZED
// A sanitized game starts many times slower, and the sanitized suite beside it is heavy too: as
// many kills as fit, with a floor that still says something.
constexpr int kKills = 40;
constexpr int kMinKills = 10;
constexpr int kLanes = 6;
constexpr auto kBudget = std::chrono::seconds(80);
#else
constexpr int kKills = 240;
constexpr int kMinKills = kKills;
constexpr int kLanes = 8;
constexpr auto kBudget = std::chrono::seconds(50);
#endif

// The value a traced write left: kind and value as the trace wrote them.
struct Written {
  std::string kind;
  nlohmann::json value;
};

// The watched duel to just past its end panel: the fighters are drawn from the run's seed and
// the fight writes its counters ("topCombo" with every new best combo, "superheroKills" at the
// knock-out) as it goes.
std::vector<std::string> GameArgs(const std::string& prefs, const std::string& trace, int run) {
  return {CC_GAME_BINARY, "--headless",        "--scene", "DuelWatch", "--seconds", "27",
          "--seed",       std::to_string(run), "--prefs", prefs,       "--trace",   trace};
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

// Every complete "pref" line of the trace, the latest per key; true once the fight had begun.
bool ReadTrace(const std::string& path, std::map<std::string, Written>& out, int& lines) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool fighting = text.find("\"event\":\"fight_start\"") != std::string::npos;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    const std::string_view line(text.data() + start, nl - start);
    if (line.find("\"event\":\"pref\"") == std::string_view::npos) continue;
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

struct Lane {
  std::string prefs, trace;
  pid_t pid = -1;  // -1 between runs
  Clock::time_point startedAt, killAt;
  std::map<std::string, Written> expected;  // over every run of this lane since its reset
  int runs = 0;
};

// Kills each lane's run at its moment, on a thread of its own, so the checks of one lane never
// make another's kill late. A run is only killed while its process is unreaped (see below), so
// the pid cannot belong to anyone else.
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

 private:
  void Loop() {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (stop_) return;
        const auto now = Clock::now();
        for (Lane& l : lanes_)
          if (l.pid > 0 && now >= l.killAt) {
            ::kill(l.pid, SIGKILL);
            l.killAt = Clock::time_point::max();
          }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  std::vector<Lane>& lanes_;
  std::mutex mu_;
  bool stop_ = false;
  std::thread thread_;
};

TEST(StoreUnderKill, EveryReportedWriteSurvivesSigkill) {
  PrefsTestDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  int run = 0, kills = 0, killsInFight = 0, finished = 0, tracedWrites = 0;

  // One whole run first, timed while the other lanes are busy too: when its trace shows the
  // fight starting and when it ends, on this machine and in this build. A quarter of the kills
  // then land anywhere from before the store even exists, the rest during the fight.
  long runUs = 0, fightUs = -1;
  {
    std::vector<pid_t> load;
    for (int i = 1; i < kLanes; ++i)
      load.push_back(Spawn(GameArgs(dir.File("warm" + std::to_string(i)), "/dev/null", 0)));
    const std::string trace = dir.File("warm0.jsonl");
    const auto t0 = Clock::now();
    pid_t pid = Spawn(GameArgs(dir.File("warm0"), trace, 0));
    int status = 0;
    auto since = [&] {
      return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    };
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (fightUs < 0) {
        std::ifstream in(trace);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("\"event\":\"fight_start\"") != std::string::npos) fightUs = since();
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    runUs = since();
    for (pid_t p : load) ::waitpid(p, nullptr, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the game does not run (status " << status << ")";
    ASSERT_GT(fightUs, 0) << "the fight never started";
  }
  // Runs that end by themselves refine the estimate: a busy machine at start-up is slower than
  // the steady state, and kills aimed past the end would only count finished runs.
  const double fightShare = static_cast<double>(fightUs) / static_cast<double>(runUs);
  std::bernoulli_distribution duringFight(0.75);
  auto killAfterUs = [&](std::mt19937& r) {
    const long fight = static_cast<long>(fightShare * static_cast<double>(runUs));
    return duringFight(r) ? std::uniform_int_distribution<long>(fight, runUs)(r)
                          : std::uniform_int_distribution<long>(0, runUs)(r);
  };

  std::vector<Lane> lanes(kLanes);
  for (int i = 0; i < kLanes; ++i) {
    lanes[i].prefs = dir.File("lane" + std::to_string(i) + ".sqlite3");
    lanes[i].trace = dir.File("lane" + std::to_string(i) + ".jsonl");
  }
  Killer killer(lanes);
  auto start = [&](Lane& l) {
    // Every fourth run starts from an empty store, so new best combos keep being written and
    // kills also land while a store is being created; the others carry on from the last kill.
    if (++l.runs % 4 == 0) {
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(l.prefs + suffix);
      l.expected.clear();
    }
    // A run killed before it opened its trace must not seem to report the last run's writes.
    std::filesystem::remove(l.trace);
    std::lock_guard<std::mutex> lock(killer.mutex());
    l.pid = Spawn(GameArgs(l.prefs, l.trace, ++run));
    l.startedAt = Clock::now();
    l.killAt = l.startedAt + std::chrono::microseconds(killAfterUs(rng));
  };
  for (Lane& l : lanes) start(l);

  const auto deadline = Clock::now() + kBudget;
  LogCapture log;
  while (kills < kKills && Clock::now() < deadline) {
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
    }
    int status = 0;
    ASSERT_EQ(::waitpid(info.si_pid, &status, 0), info.si_pid);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++kills;
    } else {
      ++finished;
      const long tookUs =
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - lane->startedAt)
              .count();
      runUs = (runUs * 3 + tookUs) / 4;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "a run ended by itself with status " << status;
    }
    const bool fighting = ReadTrace(lane->trace, lane->expected, tracedWrites);
    if (WIFSIGNALED(status) && fighting) ++killsInFight;
    // A kill before the game created its store leaves nothing to check.
    if (std::filesystem::exists(lane->prefs)) {
      ASSERT_EQ(PrefsTestDir::IntegrityCheck(lane->prefs), "ok") << lane->prefs;
    }
    {
      auto store = PrefStore::Open(lane->prefs);
      const std::string wrong = Compare(*store, lane->expected);
      ASSERT_EQ(wrong, "") << lane->prefs << " after " << kills << " kills";
    }
    start(*lane);
  }
  EXPECT_TRUE(log.lines().empty()) << "a killed run left a store taken for damaged: "
                                   << (log.lines().empty() ? "" : log.lines().front());
  EXPECT_GE(kills, kMinKills) << "only " << kills << " kills within the time budget";
  EXPECT_GT(tracedWrites, kills) << "the kills landed before anything was written";
  RecordProperty("kills", kills);
  RecordProperty("traced_writes", tracedWrites);
  EXPECT_GT(killsInFight, kills / 3) << "too few kills landed during the fight";
  RecordProperty("kills_in_fight", killsInFight);
  std::printf(
      "store under kill: %d kills (%d during the fight), %d runs that finished first, %d traced "
      "writes checked; a whole run takes %ld ms, its fight starts at %.0f%% of it\n",
      kills, killsInFight, finished, tracedWrites, runUs / 1000, fightShare * 100);
}

}  // namespace
}  // namespace cc::test
