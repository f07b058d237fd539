#pragma once
// A loaded sound: mono float samples at their own sample rate. Clips live in the world's asset
// store until the world goes (after its audio service), so a playing voice may keep a raw
// pointer.
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"

namespace cc {

class World;

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string path, std::vector<float> samples, int sampleRate);

  const std::string& path() const {
    return path_;
  }  // as named in content, e.g. "sounds/hit_1.json"
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  size_t frames() const { return samples_.size(); }
  double length() const;  // seconds
  // A clip whose samples are still to come (AudioMixer::Fill gives them).
  static std::unique_ptr<AudioClip> Pending(std::string path, int sampleRate);
  // Still being made on a worker (a window's game synthesises in the background): silent
  // until a later frame fills it, and voices that play it wait at its start.
  bool pending() const { return pending_; }

  // The loader of the clip asset kind: ".json" descriptions are synthesised (in the
  // background when the world's audio service does that: the clip comes back pending), ".wav" files
  // decoded with SDL (no device needed), ".ogg" files through the world's sound device (without
  // one: a silent clip). nullptr after one content error of `world` when it cannot.
  static std::unique_ptr<AudioClip> Read(World& world, const std::string& path);

  // A synthesiser's error ("<JSON path>: <what>") as a content error of the file.
  static void ReportSynthesisError(World& world, const std::string& path, const std::string& error);

 private:
  friend class AudioMixer;
  std::string path_;
  std::vector<float> samples_;
  int sampleRate_ = 44100;
  bool pending_ = false;  // written under the mixer's lock
};

}  // namespace cc
