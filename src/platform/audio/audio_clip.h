#pragma once
// A loaded sound: mono float samples at their own sample rate. Clips come from the clip library
// (cached by path) and live as long as the process, so a playing voice may keep a raw pointer.
#include <string>
#include <vector>

#include "platform/asset.h"

namespace cc {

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

 private:
  std::string path_;
  std::vector<float> samples_;
  int sampleRate_ = 44100;
};

// Loads through AudioClipLibrary; nullptr (after one content-error line) when it cannot.
template <>
const AudioClip* LoadAsset<AudioClip>(const std::string& path);

}  // namespace cc
