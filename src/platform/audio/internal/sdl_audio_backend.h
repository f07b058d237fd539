#pragma once
// The sound device through SDL_mixer: our mixer fills SDL_mixer's music stream from the audio
// thread, and SDL_mixer decodes compressed clips while the device is open.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/internal/audio_backend.h"

namespace cc {

class SdlAudioBackend : public AudioBackend {
 public:
  // nullptr, with the reason in `why`, when no device opens.
  static std::unique_ptr<SdlAudioBackend> Open(AudioMixer& mixer, std::string& why);
  ~SdlAudioBackend() override;
  bool hasDevice() const override { return true; }
  bool decodesCompressed() const override { return true; }
  bool DecodeCompressed(const std::string& fullPath, std::vector<float>& mono, int& sampleRate,
                        std::string& why) const override;

 private:
  explicit SdlAudioBackend(AudioMixer& mixer, int channels);
  static void Fill(void* self, unsigned char* stream, int bytes);

  AudioMixer& mixer_;
  int channels_;
  std::vector<float> scratch_;  // sized once; the audio thread never allocates
};

}  // namespace cc
