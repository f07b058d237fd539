// The real game, killed at random moments while it writes preferences: after every kill the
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
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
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
constexpr int kKills = 40;  // a sanitized start-up takes several times longer
#else
constexpr int kKills = 240;
#endif
constexpr int kLanes = 8;
constexpr auto kBudget = std::chrono::seconds(50);

// The value a traced write left: kind and value as the trace wrote them.
struct Written {
  std::string kind;
  nlohmann::json value;
};

// The run: a fight scene with its counters, plus a burst of start-up writes so that kills also
// land in the middle of a stream of commits.
std::vector<std::string> GameArgs(const std::string& prefs, const std::string& trace, int run) {
  std::vector<std::string> a = {CC_GAME_BINARY, "--headless",
                                "--content",    CC_QUALITY_DIR "/data/content",
                                "--scene",      "Bounce",
                                "--seconds",    "20",
                                "--seed",       std::to_string(run),
                                "--prefs",      prefs,
                                "--trace",      trace};
  for (int i = 0; i < 400; ++i) {
    a.push_back("--set-int");
    a.push_back("burst" + std::to_string(i % 50) + "=" + std::to_string(run * 1000 + i));
  }
  a.push_back("--set-string");
  a.push_back("lastRun=run " + std::to_string(run));
  return a;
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

// Every complete "pref" line of the trace, the latest per key.
void ReadTrace(const std::string& path, std::map<std::string, Written>& out, int& lines) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    auto j = nlohmann::json::parse(text.begin() + start, text.begin() + nl, nullptr, false);
    if (j.is_discarded() || j.value("event", "") != "pref") continue;
    out[j["key"]] = {j["kind"], j["value"]};
    ++lines;
  }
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
  pid_t pid = -1;
  Clock::time_point killAt;
  std::map<std::string, Written> expected;  // over every run of this lane
};

TEST(StoreUnderKill, EveryReportedWriteSurvivesSigkill) {
  PrefsTestDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::vector<Lane> lanes(kLanes);
  int run = 0, kills = 0, finished = 0, tracedWrites = 0;

  // One whole run first, timed while the other lanes are busy too, so that kills spread from
  // before the store even exists to the end of the fight on this machine and in this build.
  long runUs = 0;
  {
    std::vector<pid_t> load;
    for (int i = 1; i < kLanes; ++i)
      load.push_back(Spawn(GameArgs(dir.File("warm" + std::to_string(i)), "/dev/null", 0)));
    const auto t0 = Clock::now();
    pid_t pid = Spawn(GameArgs(dir.File("warm0"), "/dev/null", 0));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game does not run";
    runUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    for (pid_t p : load) ::waitpid(p, nullptr, 0);
  }
  std::uniform_int_distribution<long> killAfterUs(0, runUs);
  auto start = [&](Lane& l) {
    ++run;
    l.pid = Spawn(GameArgs(l.prefs, l.trace, run));
    ASSERT_GT(l.pid, 0);
    l.killAt = Clock::now() + std::chrono::microseconds(killAfterUs(rng));
  };
  for (int i = 0; i < kLanes; ++i) {
    lanes[i].prefs = dir.File("lane" + std::to_string(i) + ".sqlite3");
    lanes[i].trace = dir.File("lane" + std::to_string(i) + ".jsonl");
    start(lanes[i]);
  }
  const auto deadline = Clock::now() + kBudget;
  LogCapture log;
  while (kills < kKills && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    for (Lane& l : lanes) {
      int status = 0;
      pid_t done = ::waitpid(l.pid, &status, WNOHANG);
      if (done == 0 && Clock::now() < l.killAt) continue;
      if (done == 0) {
        ASSERT_EQ(::kill(l.pid, SIGKILL), 0);
        ASSERT_EQ(::waitpid(l.pid, &status, 0), l.pid);
      }
      if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        ++kills;
      } else {
        ++finished;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a run ended by itself with status " << status;
      }
      ReadTrace(l.trace, l.expected, tracedWrites);
      // A kill before the game created its store leaves nothing to check.
      if (std::filesystem::exists(l.prefs)) {
        ASSERT_EQ(PrefsTestDir::IntegrityCheck(l.prefs), "ok") << l.prefs << " after run " << run;
      }
      {
        auto store = PrefStore::Open(l.prefs);
        const std::string wrong = Compare(*store, l.expected);
        ASSERT_EQ(wrong, "") << l.prefs << " after run " << run;
      }
      start(l);
    }
  }
  for (Lane& l : lanes) {
    ::kill(l.pid, SIGKILL);
    ::waitpid(l.pid, nullptr, 0);
  }
  EXPECT_TRUE(log.lines().empty())
      << "a killed run left a store taken for damaged: " << log.lines().front();
  EXPECT_GE(kills, kKills) << "only " << kills << " kills within the time budget";
  EXPECT_GT(tracedWrites, kills) << "the kills landed before anything was written";
  RecordProperty("kills", kills);
  RecordProperty("traced_writes", tracedWrites);
  std::printf(
      "store under kill: %d kills, %d runs that finished first, %d traced writes checked; "
      "a whole run takes %ld ms\n",
      kills, finished, tracedWrites, runUs / 1000);
}

}  // namespace
}  // namespace cc::test
