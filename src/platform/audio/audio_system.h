#pragma once
// The audio service of a world: owns the voices and the backend (the SDL sound device, or
// headless silence). Without a device every play is recorded, so tests can check what would
// have been heard. A device that cannot be opened gives one log line and a silent game.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/clip_workers.h"
#include "platform/engine_system.h"

namespace cc {

class AudioBackend;
class AudioClip;
class AudioSource;
class HeadlessAudioBackend;
class World;

struct AudioPlayRecord {
  double time = 0;  // game time of the play
  // Interned in the world's names: recording a play copies no string.
  std::string_view object;  // name of the source's object
  std::string_view clip;    // clip path
  float volume = 1;         // source volume x one-shot scale
  float pitch = 1;
  bool oneShot = false;
};

class AudioSystem : public EngineSystem {
 public:
  // Opens the sound device unless `headless`.
  AudioSystem(World& world, bool headless);
  ~AudioSystem() override;
  // Adds the service to `world` (headless when the world is), or returns the one installed.
  static AudioSystem& Install(World& world);

  // A window's game opens its sound device on a worker thread (finding there is none can take
  // a good part of a second); voices wait until it is open. Asking either of these waits for
  // the opening to end.
  bool hasDevice() const;
  const AudioBackend& backend() const;

  // Where synthesised music is kept between runs (one file per description, for this build of
  // the game: a changed synthesiser makes its own); "" (the default): nowhere. Read by the clip
  // loader of this world.
  void SetMusicCacheFolder(std::string folder) { musicCacheFolder_ = std::move(folder); }
  const std::string& musicCacheFolder() const { return musicCacheFolder_; }

  // A window's game makes its described clips on worker threads (headless runs make them at
  // once, in order, as they always have). The loader hands `work` over with the pending clip;
  // a later frame fills it, or reports the file's error and leaves it silent.
  bool synthesisesInBackground() const { return workers_ != nullptr; }
  void MakeInBackground(AudioClip& clip, std::function<ClipWorkers::Made()> work);
  // Blocks until every clip made in the background is filled (tests, and a caller that must
  // hear everything).
  void FinishBackgroundWork();

  // Used by AudioSource. A null clip plays nothing.
  void Play(const AudioSource& source, const AudioClip* clip, float volumeScale, bool oneShot);
  void StopAll(const AudioSource& source);
  void Refresh(const AudioSource& source);  // push volume, pitch, loop to its voices
  bool IsPlaying(const AudioSource& source) const;
  int VoiceCount(const AudioSource& source) const;  // main and one-shots still sounding
  AudioMixer& mixer() { return mixer_; }

  // Every play while there is no device, in order.
  const std::vector<AudioPlayRecord>& plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }
  // Without a device the mix is made only while it is measured (off by default: nobody hears
  // it, and the voices move on and end the same either way). Measured, lastFramePeak() is the
  // loudest sample of the last frame's mix; otherwise, and with a device, 0.
  void MeasureHeadlessMix(bool on);
  float lastFramePeak() const;

  // Loads every .json and .wav clip under `folder` (relative to the content root) now, so
  // their errors show at load and no sound is synthesised in the middle of a fight.
  void Preload(const std::string& folder);

  // The first scene load preloads "sounds".
  void OnSceneLoaded(World& world) override;
  // Fields written directly reach playing voices here; voices of destroyed sources stop.
  void OnRender(World& world) override;

 private:
  struct OpenedDevice {
    std::unique_ptr<AudioBackend> backend;  // nullptr: none
    std::string why;
  };
  // Takes the opened device, or the silent backend with one log line; `wait`: even if the
  // opening has not ended yet.
  void TakeDevice(bool wait) const;

  World& world_;
  AudioMixer mixer_;
  // Filled once the opening ends (at once when headless); until then no backend moves the
  // voices on.
  mutable std::unique_ptr<AudioBackend> backend_;
  mutable HeadlessAudioBackend* headless_ = nullptr;
  mutable std::future<OpenedDevice> opening_;
  std::vector<AudioPlayRecord> plays_;
  bool measured_ = false;  // MeasureHeadlessMix
  bool preloaded_ = false;
  std::string musicCacheFolder_;
  std::unique_ptr<ClipWorkers> workers_;
  std::vector<ClipWorkers::Finished> finished_;  // reused every frame
  void FillFinished();
};

}  // namespace cc
