#include "platform/audio/audio_system.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <SDL.h>

#include "platform/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/internal/audio_backend.h"
#include "platform/audio/internal/headless_audio_backend.h"
#include "platform/audio/internal/sdl_audio_backend.h"
#include "platform/background_task.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/world.h"

namespace cc {
namespace {

// A long headless run keeps its memory bounded; tests look at far fewer.
constexpr size_t kMaxRecordedPlays = 100000;
constexpr size_t kReservedPlays = 4096;

AudioMixer::Params ParamsOf(const AudioSource& s) {
  return {s.volume, s.pitch, s.loop};
}

}  // namespace

AudioSystem::AudioSystem(World& world, bool headless) : world_(world) {
  if (headless) {
    auto h = std::make_unique<HeadlessAudioBackend>();
    headless_ = h.get();
    backend_ = std::move(h);
  } else {
    opening_ = StartBackgroundTask([this] {
      OpenedDevice d;
      d.backend = SdlAudioBackend::Open(mixer_, d.why);
#ifndef __EMSCRIPTEN__
      // SDL keeps per-thread state (its error text) for any thread that calls it and frees it
      // only for threads it made itself; this one is ours and ends here.
      SDL_TLSCleanup();
#endif
      return d;
    });
  }
#ifndef __EMSCRIPTEN__
  // A few threads: the art is being rasterised beside them at the same time. (The browser
  // build has no threads: it makes its clips at once.)
  if (!headless)
    workers_ = std::make_unique<ClipWorkers>(
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 4, 1, 3));
#endif
}

AudioSystem::~AudioSystem() {
  if (opening_.valid()) opening_.get();  // a device opened now closes at once
  backend_.reset();                      // stop the device thread before the voices go
  workers_.reset();  // work still running ends here; its clips are never touched again
}

void AudioSystem::TakeDevice(bool wait) const {
  if (!opening_.valid()) return;
  if (!wait && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
  OpenedDevice d = opening_.get();
  if (d.backend) {
    backend_ = std::move(d.backend);
    return;
  }
  Log::Info("audio: no sound device (" + d.why + "); the game plays silently");
  auto h = std::make_unique<HeadlessAudioBackend>();
  h->SetMeasured(measured_);
  headless_ = h.get();
  backend_ = std::move(h);
}

bool AudioSystem::hasDevice() const {
  TakeDevice(true);
  return backend_->hasDevice();
}

const AudioBackend& AudioSystem::backend() const {
  TakeDevice(true);
  return *backend_;
}

void AudioSystem::MakeInBackground(AudioClip& clip, std::function<ClipWorkers::Made()> work) {
  workers_->Queue(&clip, std::move(work));
}

void AudioSystem::FillFinished() {
  if (!workers_ || !workers_->TakeFinished(finished_)) return;
  for (ClipWorkers::Finished& f : finished_) {
    if (!f.made.error.empty())
      AudioClip::ReportSynthesisError(world_, f.clip->path(), f.made.error);
    mixer_.Fill(*f.clip, std::move(f.made.samples));
  }
  finished_.clear();
}

void AudioSystem::FinishBackgroundWork() {
  if (!workers_) return;
  workers_->WaitAll();
  FillFinished();
}

AudioSystem& AudioSystem::Install(World& world) {
  if (AudioSystem* s = world.findSystem<AudioSystem>()) return *s;
  return world.AddSystem(std::make_unique<AudioSystem>(world, world.options().headless));
}

void AudioSystem::Play(const AudioSource& source, const AudioClip* clip, float volumeScale,
                       bool oneShot) {
  if (!clip) return;
  if (oneShot) {
    mixer_.PlayOneShot(source.id(), clip, ParamsOf(source), volumeScale);
  } else {
    mixer_.PlayMain(source.id(), clip, ParamsOf(source));
  }
  // Recorded while no device is known to be open: headless, silent, or still opening.
  if (!(backend_ && backend_->hasDevice()) && plays_.size() < kMaxRecordedPlays) {
    // Room for a long fight at once: a list growing by one would allocate in the middle of it.
    if (plays_.capacity() < kReservedPlays) plays_.reserve(kReservedPlays);
    plays_.push_back({world_.time(), world_.names().Intern(source.gameObject().name),
                      world_.names().Intern(clip->path()),
                      source.volume * (oneShot ? volumeScale : 1.0f), source.pitch, oneShot});
  }
}

void AudioSystem::StopAll(const AudioSource& source) {
  mixer_.StopAll(source.id());
}

void AudioSystem::Refresh(const AudioSource& source) {
  mixer_.SetParams(source.id(), ParamsOf(source));
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  return mixer_.IsMainPlaying(source.id());
}

int AudioSystem::VoiceCount(const AudioSource& source) const {
  return mixer_.VoiceCount(source.id());
}

void AudioSystem::MeasureHeadlessMix(bool on) {
  measured_ = on;
  if (headless_) headless_->SetMeasured(on);
}

float AudioSystem::lastFramePeak() const {
  return headless_ ? headless_->lastPeak() : 0.0f;
}

void AudioSystem::Preload(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path dir = world_.content().PathOf(folder);
  std::vector<std::string> paths;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".json" || ext == ".wav")) {
      paths.push_back(folder + "/" + e.path().filename().string());
    }
  }
  std::sort(paths.begin(), paths.end());  // errors in a stable order
  for (const std::string& p : paths) world_.assets().Get<AudioClip>(p);
}

void AudioSystem::OnSceneLoaded(World&) {
  if (preloaded_) return;
  preloaded_ = true;
  Preload("sounds");
}

void AudioSystem::OnRender(World& world) {
  std::array<ObjectId, AudioMixer::kMaxVoices> owners;
  int n = mixer_.Owners(owners);
  for (int i = 0; i < n; ++i) {
    Object* owner = Object::Resolve(owners[i]);
    auto* source = owner && owner->isComponent()
                       ? ComponentAs<AudioSource>(static_cast<Component*>(owner))
                       : nullptr;
    if (source) {
      mixer_.SetParams(owners[i], ParamsOf(*source));
    } else {
      mixer_.StopAll(owners[i]);
    }
  }
  FillFinished();
  TakeDevice(false);
  if (backend_) backend_->Advance(mixer_, world.unscaledDeltaTime());
}

}  // namespace cc
