#pragma once
// Where the mix goes: a sound device that pulls it on its own thread, or nowhere (headless).
#include <string>
#include <vector>

namespace cc {

class AudioMixer;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool hasDevice() const = 0;
  // Called once a frame with the frame's real duration; a device ignores it.
  virtual void Advance(AudioMixer& /*mixer*/, float /*realSeconds*/) {}
  // Compressed clips (.ogg) decode only while a device that knows how is open.
  virtual bool decodesCompressed() const { return false; }
  // Mono samples of a compressed file and their rate; false with a reason.
  virtual bool DecodeCompressed(const std::string& /*fullPath*/, std::vector<float>& /*mono*/,
                                int& /*sampleRate*/, std::string& why) const {
    why = "no sound device";
    return false;
  }
};

}  // namespace cc
