#pragma once
// Where the mix goes: a sound device that pulls it on its own thread, or nowhere (headless).
namespace cc {

class AudioMixer;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool hasDevice() const = 0;
  // Called once a frame with the frame's real duration; a device ignores it.
  virtual void Advance(AudioMixer& /*mixer*/, float /*realSeconds*/) {}
};

}  // namespace cc
