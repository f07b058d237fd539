#include "platform/render/internal/art_rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/internal/cache_file.h"
#include "platform/log.h"
#include "platform/render/sprite.h"

namespace cc {
namespace {

uint64_t HashBytes(const unsigned char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

bool ToPremultiplied(SDL_Surface* surface, ArtRasteriser::Image& out) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.px.resize(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      out.px[static_cast<size_t>(y) * s->w + x] =
          a == 0
              ? 0
              : (a << 24) | (pm((p >> 16) & 255) << 16) | (pm((p >> 8) & 255) << 8) | pm(p & 255);
    }
  }
  SDL_FreeSurface(s);
  return out.w > 0 && out.h > 0;
}

// The picture cut or widened to w x h, anchored at its top left; what it gains is clear.
void FitTo(ArtRasteriser::Image& img, int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
  const int cw = std::min(w, img.w), ch = std::min(h, img.h);
  for (int y = 0; y < ch; ++y)
    std::copy_n(img.px.begin() + static_cast<ptrdiff_t>(y) * img.w, cw,
                px.begin() + static_cast<ptrdiff_t>(y) * w);
  img.px = std::move(px);
  img.w = w;
  img.h = h;
}

bool RasteriseSvg(const std::vector<unsigned char>& bytes, int w, int h, ArtRasteriser::Image& out,
                  std::string& why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* img = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  const bool ok = img && ToPremultiplied(img, out);
  if (!ok) why = std::string(IMG_GetError()) + " " + SDL_GetError();
  if (img) SDL_FreeSurface(img);
  // The loader scales by the smaller of the two ratios asked and rounds each side up from a
  // float product, so a side whose ratio ties the other can come out one pixel long (3200 x 300
  // at 0.72 gives 217 rows for 216). That pixel holds a sliver of a pixel's worth of drawing;
  // trimmed (or a short side filled), the picture is the size it is asked and cached under.
  if (ok && (out.w != w || out.h != h) && std::abs(out.w - w) <= 1 && std::abs(out.h - h) <= 1)
    FitTo(out, w, h);
  return ok;
}

struct Key {
  uint64_t content;
  int w, h;
  bool operator==(const Key& o) const { return content == o.content && w == o.w && h == o.h; }
};
struct KeyHash {
  size_t operator()(const Key& k) const {
    return static_cast<size_t>((k.content ^ (static_cast<uint64_t>(k.w) << 32 | k.h)) *
                               0x9e3779b97f4a7c15ull);
  }
};

std::string CachePath(const std::string& folder, const Key& k) {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx_%dx%d.art", static_cast<unsigned long long>(k.content),
                k.w, k.h);
  return folder + "/" + name;
}

uint64_t FileKey(const Key& k) {
  const uint64_t parts[2] = {k.content,
                             static_cast<uint64_t>(k.w) << 32 | static_cast<uint32_t>(k.h)};
  return CacheFile::Hash(parts, sizeof parts);
}

// One image being made ahead.
struct Job {
  Key key;
  std::vector<unsigned char> bytes;  // a copy: the sprite may be reloaded meanwhile
  bool done = false, ok = false;
  ArtRasteriser::Image image;
  std::string why;
};

bool Make(const Key& k, const std::vector<unsigned char>& bytes, const std::string& folder,
          ArtRasteriser::Image& out, std::string& why) {
  const std::string path = folder.empty() ? std::string() : CachePath(folder, k);
  if (!path.empty()) {
    out.px.resize(static_cast<size_t>(k.w) * k.h);
    if (CacheFile::Read(path, FileKey(k), out.px.data(), out.px.size() * 4)) {
      out.w = k.w;
      out.h = k.h;
      return true;
    }
    out = {};
  }
  if (!RasteriseSvg(bytes, k.w, k.h, out, why)) return false;
  // A picture the loader sized quite otherwise (it read the drawing's size differently) could
  // never be read back under this size: it is used as made and not kept.
  if (!path.empty() && out.w == k.w && out.h == k.h)
    CacheFile::Write(path, FileKey(k), out.px.data(), out.px.size() * 4);
  return true;
}

class Pool {
 public:
  static Pool& Get() {
    static Pool pool;
    return pool;
  }
  ~Pool() { SetWorkers(0); }

  void SetWorkers(int count) {
    {
      std::lock_guard lock(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    std::lock_guard lock(mu_);
    stop_ = false;
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
  }
  void Hold(bool hold) {
    {
      std::lock_guard lock(mu_);
      held_ = hold;
    }
    cv_.notify_all();
    done_.notify_all();
  }
  void Finish() {
    std::unique_lock lock(mu_);
    done_.wait(lock,
               [&] { return held_ || threads_.empty() || (queue_.empty() && running_ == 0); });
  }
  void SetFolder(const std::string& f) {
    std::lock_guard lock(mu_);
    folder_ = f;
  }
  std::string folder() {
    std::lock_guard lock(mu_);
    return folder_;
  }
  const std::string& folderRef() const { return folder_; }

  void Prefetch(const Key& k, const std::vector<unsigned char>& bytes) {
    std::lock_guard lock(mu_);
    if (threads_.empty() || jobs_.count(k)) return;
    QueueLocked(k, bytes);
  }

  // A sprite's content hash, by its load serial (unique for the run): art asked about every
  // frame until it is ready must not hash its whole file each time.
  uint64_t ContentHash(const Sprite& sprite) {
    if (sprite.serial() == 0) return HashBytes(sprite.bytes().data(), sprite.bytes().size());
    std::lock_guard lock(hashMu_);
    auto [it, added] = hashes_.try_emplace(sprite.serial(), 0);
    if (added) it->second = HashBytes(sprite.bytes().data(), sprite.bytes().size());
    return it->second;
  }

  // Whether a Take of k would not wait; queues k when nothing makes it yet.
  bool Ready(const Key& k, const std::vector<unsigned char>& bytes) {
    std::lock_guard lock(mu_);
    if (threads_.empty()) return true;
    auto it = jobs_.find(k);
    if (it != jobs_.end()) return it->second->done;
    QueueLocked(k, bytes);
    return false;
  }

  // The prefetched job for k, waited for, or nullptr when there is none.
  std::shared_ptr<Job> Take(const Key& k) {
    std::unique_lock lock(mu_);
    auto it = jobs_.find(k);
    if (it == jobs_.end()) return nullptr;
    std::shared_ptr<Job> job = it->second;
    jobs_.erase(it);
    // Still queued: made here rather than waited for.
    auto q = std::find(queue_.begin(), queue_.end(), job);
    if (q != queue_.end()) {
      queue_.erase(q);
      return nullptr;
    }
    done_.wait(lock, [&] { return job->done; });
    return job;
  }

 private:
  // Hands k to the workers; the caller holds mu_ and knows no job for k exists.
  void QueueLocked(const Key& k, const std::vector<unsigned char>& bytes) {
    auto job = std::make_shared<Job>();
    job->key = k;
    job->bytes = bytes;
    jobs_.emplace(k, job);
    queue_.push_back(job);
    cv_.notify_one();
  }
  void Work() {
    std::unique_lock lock(mu_);
    for (;;) {
      cv_.wait(lock, [&] { return stop_ || (!held_ && !queue_.empty()); });
      if (stop_) return;
      std::shared_ptr<Job> job = queue_.front();
      queue_.pop_front();
      ++running_;
      const std::string folder = folder_;
      lock.unlock();
      job->ok = Make(job->key, job->bytes, folder, job->image, job->why);
      lock.lock();
      job->done = true;
      --running_;
      done_.notify_all();
    }
  }

  std::mutex mu_;
  std::condition_variable cv_, done_;
  bool stop_ = false, held_ = false;
  int running_ = 0;  // jobs a worker has taken and not finished
  std::vector<std::thread> threads_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::unordered_map<Key, std::shared_ptr<Job>, KeyHash> jobs_;
  std::string folder_;
  std::mutex hashMu_;
  std::unordered_map<uint64_t, uint64_t> hashes_;
};

Key KeyOf(const Sprite& sprite, float scale) {
  Key k{Pool::Get().ContentHash(sprite), 0, 0};
  ArtRasteriser::SizeFor(sprite, scale, k.w, k.h);
  return k;
}

}  // namespace

void ArtRasteriser::SizeFor(const Sprite& sprite, float scale, int& w, int& h) {
  w = std::max(1, static_cast<int>(std::ceil(sprite.size().x * scale)));
  h = std::max(1, static_cast<int>(std::ceil(sprite.size().y * scale)));
}

float ArtRasteriser::FirstScale(const Sprite& sprite, float scale, int largestSide) {
  if (sprite.format() != Sprite::Format::Svg) return 1;
  const float side = std::max(sprite.size().x, sprite.size().y);
  return std::clamp(scale, 1.f / side, static_cast<float>(largestSide) / side);
}

void ArtRasteriser::SetCacheFolder(const std::string& folder) {
  Pool::Get().SetFolder(folder);
}

const std::string& ArtRasteriser::cacheFolder() {
  return Pool::Get().folderRef();
}

void ArtRasteriser::SetWorkers(int count) {
  Pool::Get().SetWorkers(std::max(0, count));
}

void ArtRasteriser::HoldWorkers(bool hold) {
  Pool::Get().Hold(hold);
}

void ArtRasteriser::FinishPrefetches() {
  Pool::Get().Finish();
}

void ArtRasteriser::Prefetch(const Sprite& sprite, float scale) {
  if (sprite.format() != Sprite::Format::Svg) return;
  Pool::Get().Prefetch(KeyOf(sprite, scale), sprite.bytes());
}

bool ArtRasteriser::Ready(const Sprite& sprite, float scale) {
  if (sprite.format() != Sprite::Format::Svg) return true;
  return Pool::Get().Ready(KeyOf(sprite, scale), sprite.bytes());
}

bool ArtRasteriser::Rasterise(const Sprite& sprite, float scale, Image& out, std::string& why) {
  if (sprite.format() == Sprite::Format::Svg) {
    const Key k = KeyOf(sprite, scale);
    if (std::shared_ptr<Job> job = Pool::Get().Take(k)) {
      why = job->why;
      out = std::move(job->image);
      return job->ok;
    }
    return Make(k, sprite.bytes(), Pool::Get().folder(), out, why);
  }
  SDL_RWops* rw =
      SDL_RWFromConstMem(sprite.bytes().data(), static_cast<int>(sprite.bytes().size()));
  SDL_Surface* img = IMG_Load_RW(rw, 1);
  const bool ok = img && ToPremultiplied(img, out);
  if (!ok) why = std::string(IMG_GetError()) + " " + SDL_GetError();
  if (img) SDL_FreeSurface(img);
  return ok;
}

}  // namespace cc
