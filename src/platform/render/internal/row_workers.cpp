#include "platform/render/internal/row_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace cc {
#ifndef __EMSCRIPTEN__
namespace {

constexpr int kMinRowsPerBand = 16;

class Pool {
 public:
  Pool() {
    int n = static_cast<int>(std::thread::hardware_concurrency());
    if (const char* env = std::getenv("CC_RENDER_THREADS")) n = std::atoi(env);
    n = std::clamp(n, 1, 8);
    for (int i = 1; i < n; ++i) threads_.emplace_back([this] { Loop(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  int size() const { return static_cast<int>(threads_.size()) + 1; }

  void Run(int rows, const std::function<void(int, int)>& fn) {
    std::lock_guard one(runMutex_);  // one job at a time
    // A few bands per thread, taken in turn, so one busy band does not hold up the rest.
    Job job;
    job.fn = &fn;
    job.rows = rows;
    job.bands = std::clamp(rows / kMinRowsPerBand, 1, size() * 4);
    job.pending = job.bands;
    {
      std::lock_guard lock(mutex_);
      job_ = &job;
      ++generation_;
    }
    wake_.notify_all();
    WorkOn(job);
    std::unique_lock lock(mutex_);
    // The job lives on this stack: wait until no worker still holds it.
    done_.wait(lock, [&] { return job.pending == 0 && job.active == 0; });
    job_ = nullptr;
  }

  static thread_local bool inBand;

 private:
  struct Job {
    const std::function<void(int, int)>* fn = nullptr;
    int rows = 0, bands = 0;
    std::atomic<int> next{0};
    int pending = 0;  // bands not finished (under mutex_)
    int active = 0;   // workers inside the job (under mutex_)
  };

  void WorkOn(Job& job) {
    for (;;) {
      const int b = job.next.fetch_add(1);
      if (b >= job.bands) return;
      const int y0 = static_cast<int>(static_cast<long long>(job.rows) * b / job.bands);
      const int y1 = static_cast<int>(static_cast<long long>(job.rows) * (b + 1) / job.bands);
      inBand = true;
      (*job.fn)(y0, y1);
      inBand = false;
      std::lock_guard lock(mutex_);
      if (--job.pending == 0) done_.notify_all();
    }
  }

  void Loop() {
    uint64_t seen = 0;
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || (job_ && generation_ != seen); });
        if (stop_) return;
        seen = generation_;
        job = job_;
        ++job->active;
      }
      WorkOn(*job);
      std::lock_guard lock(mutex_);
      if (--job->active == 0 && job->pending == 0) done_.notify_all();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex runMutex_, mutex_;
  std::condition_variable wake_, done_;
  Job* job_ = nullptr;
  uint64_t generation_ = 0;
  bool stop_ = false;
};

thread_local bool Pool::inBand = false;

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace
#endif

#ifdef __EMSCRIPTEN__
// A page that is not cross-origin isolated has no threads: every frame is one band.
void RowWorkers::Run(int rows, const std::function<void(int, int)>& fn) {
  if (rows > 0) fn(0, rows);
}

int RowWorkers::threadCount() {
  return 1;
}
#else
void RowWorkers::Run(int rows, const std::function<void(int, int)>& fn) {
  if (rows <= 0) return;
  if (rows < 2 * kMinRowsPerBand || Pool::inBand || ThePool().size() == 1) {
    fn(0, rows);
    return;
  }
  ThePool().Run(rows, fn);
}

int RowWorkers::threadCount() {
  return ThePool().size();
}
#endif

}  // namespace cc
