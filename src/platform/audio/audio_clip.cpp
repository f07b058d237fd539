#include "platform/audio/audio_clip.h"

#include "platform/audio/audio_clip_library.h"

namespace cc {

AudioClip::AudioClip(std::string path, std::vector<float> samples, int sampleRate)
    : path_(std::move(path)), samples_(std::move(samples)), sampleRate_(sampleRate) {}

double AudioClip::length() const {
  return sampleRate_ > 0 ? static_cast<double>(samples_.size()) / sampleRate_ : 0.0;
}

template <>
const AudioClip* LoadAsset<AudioClip>(const std::string& path) {
  return AudioClipLibrary::Instance().Get(path);
}

}  // namespace cc
