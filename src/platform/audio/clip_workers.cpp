/*
 * Runs queued jobs on a small pool of threads and collects their results for a caller that polls.
 * Queue feeds the deque, Run carries a job from there to finished_, and TakeFinished swaps that
 * list out. One mutex guards the lists, and two atomics let callers ask without it.
 */
#include "platform/audio/clip_workers.h"

#include <algorithm>
#include <utility>

namespace cc {

ClipWorkers::ClipWorkers(int threads) : threads_(std::max(threads, 1)) {}

ClipWorkers::~ClipWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : pool_) t.join();
}

void ClipWorkers::Queue(AudioClip* clip, std::function<Made()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(clip, std::move(work));
    ++unfinished_;
    // Threads start as work comes, up to the limit.
    if (static_cast<int>(pool_.size()) < threads_) pool_.emplace_back([this] { Run(); });
  }
  wake_.notify_one();
}

void ClipWorkers::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    auto [clip, work] = std::move(queue_.front());
    queue_.pop_front();
    // The lock is released while the job runs, so other workers can start theirs and Queue or
    // TakeFinished need not wait for it.
    lock.unlock();
    Made made = work();
    lock.lock();
    finished_.push_back({clip, std::move(made)});
    anyFinished_ = true;
    --unfinished_;
    idle_.notify_all();
  }
}

bool ClipWorkers::TakeFinished(std::vector<Finished>& out) {
  out.clear();
  if (!anyFinished_.load()) return false;
  std::lock_guard lock(mutex_);
  out.swap(finished_);
  anyFinished_ = false;
  return !out.empty();
}

void ClipWorkers::WaitAll() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return unfinished_.load() == 0 || stopping_; });
}

}  // namespace cc
