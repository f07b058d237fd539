#pragma once
// Clips made on worker threads, so a window's game does not wait for its music at start: the
// work runs in the order it was queued, several at a time, and what is finished is taken on
// the main thread (which alone touches the clips). A queue that is never used starts no thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cc {

class AudioClip;

class ClipWorkers {
 public:
  struct Made {
    std::vector<float> samples;
    std::string error;  // empty on success
  };
  struct Finished {
    AudioClip* clip;  // as queued; never dereferenced by a worker
    Made made;
  };

  explicit ClipWorkers(int threads);
  ~ClipWorkers();  // work not yet started is dropped; running work is waited for
  ClipWorkers(const ClipWorkers&) = delete;
  ClipWorkers& operator=(const ClipWorkers&) = delete;

  void Queue(AudioClip* clip, std::function<Made()> work);
  // Moves the finished work into `out` (cleared first); false when there was none. Cheap when
  // nothing finished, so it can be asked every frame.
  bool TakeFinished(std::vector<Finished>& out);
  // Blocks until everything queued so far has finished (it is then ready to be taken).
  void WaitAll();
  size_t unfinished() const { return unfinished_.load(); }

 private:
  void Run();

  const int threads_;
  std::vector<std::thread> pool_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::pair<AudioClip*, std::function<Made()>>> queue_;
  std::vector<Finished> finished_;
  std::atomic<size_t> unfinished_{0};
  std::atomic<bool> anyFinished_{false};
  bool stopping_ = false;
};

}  // namespace cc
