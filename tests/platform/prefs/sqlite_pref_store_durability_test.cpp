// A writer killed at a random moment must lose no write it had already been told was done, and
// must leave a file that opens cleanly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/log.h"
#include "platform/pref_store.h"
#include "prefs_test_dir.h"

namespace cc {
namespace {

using test::PrefsTestDir;

// Runs in the forked child: counts up from the stored value and reports each value on `out`
// once SetInt has returned. Never returns; the parent kills it (or it dies of SIGPIPE).
[[noreturn]] void CountForever(const std::string& path, int out) {
  auto store = PrefStore::Open(path);
  for (int i = store->GetInt("counter") + 1;; ++i) {
    store->SetString("counterText", std::to_string(i));
    store->SetInt("counter", i);
    if (::write(out, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(1);
  }
}

// Reads acknowledged values from `in` until `deadline` or until `wanted` more have come,
// whichever is set (to end of file when neither is); returns the last one seen (or `last` when
// nothing came). `pending` holds a partial value.
int DrainAcks(int in, int last, std::string& pending,
              const std::chrono::steady_clock::time_point* deadline, int wanted = 0) {
  char buf[4096];
  for (;;) {
    int timeoutMs = -1;
    if (deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          *deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      timeoutMs = static_cast<int>(left.count());
    }
    pollfd p{in, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) break;
    // Once enough have come, one value at a time, so the kill follows the wanted one closely.
    const size_t room = wanted > 0 ? sizeof(int) - pending.size() % sizeof(int) : sizeof buf;
    ssize_t n = ::read(in, buf, room);
    if (n <= 0) break;
    pending.append(buf, static_cast<size_t>(n));
    while (pending.size() >= sizeof(int)) {
      std::memcpy(&last, pending.data(), sizeof(int));
      pending.erase(0, sizeof(int));
      if (wanted > 0 && --wanted == 0) return last;
    }
  }
  return last;
}

TEST(SqlitePrefStoreDurability, KilledWriterLosesNoAcknowledgedWrite) {
  PrefsTestDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Every other round is killed a few milliseconds in, from the very start (a kill while the
  // file is being created) on; the others right after the child reported its k-th write, so
  // rounds reach the writes however slow the machine is.
  std::uniform_int_distribution<int> killAfterMs(0, 60);
  std::uniform_int_distribution<int> killAfterWrites(1, 300);

  LogCapture log;
  int acknowledged = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const bool byTime = round % 2 == 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(rng));
    const int writes = killAfterWrites(rng);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Log::SetQuiet(true);
      CountForever(path, fds[1]);
    }
    ::close(fds[1]);
    std::string pending;
    int last = byTime ? DrainAcks(fds[0], acknowledged, pending, &deadline)
                      : DrainAcks(fds[0], acknowledged, pending, nullptr, writes);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited early";
    last = DrainAcks(fds[0], last, pending, nullptr);  // what was reported just before the kill
    ::close(fds[0]);
    EXPECT_GE(last, acknowledged);

    // A kill before the child got as far as creating the file leaves nothing to check.
    if (std::filesystem::exists(path)) {
      ASSERT_EQ(PrefsTestDir::IntegrityCheck(path), "ok");
    }
    auto store = PrefStore::Open(path);
    const int stored = store->GetInt("counter");
    // At most one write may have been committed without being reported yet.
    EXPECT_GE(stored, last);
    EXPECT_LE(stored, last + 1);
    if (stored > 0) {
      const int text = std::stoi(store->GetString("counterText"));
      EXPECT_TRUE(text == stored || text == stored + 1) << text << " vs " << stored;
    }
    acknowledged = stored;
  }
  EXPECT_GT(acknowledged, 0) << "no round got far enough to write";
  EXPECT_THAT(log.lines(), testing::IsEmpty()) << "a killed writer left a file taken for damaged";
}

}  // namespace
}  // namespace cc
