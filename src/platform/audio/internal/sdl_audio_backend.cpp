/*
 * Opens the sound device through SDL_mixer and feeds it from the game's own mixer. Open sets up
 * the library and installs Fill as the music hook; SDL then calls Fill on its audio thread when it
 * needs samples, and Fill pulls mono blocks from the mixer, limits them and copies each sample to
 * both channels. Decoding files relies on the device being open already, because SDL_mixer
 * converts clips to its format.
 */
#include "platform/audio/internal/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_mixer.h"

namespace cc {
namespace {

constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz

// SDL_mixer hands a decoded chunk back in the device format we opened: 16-bit stereo.
bool DecodeWithMixer(const std::string& fullPath, std::vector<float>& mono, int& rate,
                     std::string& why) {
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(fullPath.c_str(), "rb"), 1);
  if (!chunk) {
    why = Mix_GetError();
    return false;
  }
  const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
  const size_t frames = chunk->alen / (sizeof(int16_t) * kChannels);
  mono.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    // Averages left and right and scales to [-1, 1): 16384 and 0 give 0.25.
    mono[i] = (pcm[2 * i] + pcm[2 * i + 1]) * (0.5f / 32768.0f);
  }
  Mix_FreeChunk(chunk);
  rate = AudioMixer::kOutputRate;
  return true;
}

// Several loud sounds at once can sum past full scale; bend the top 20% instead of clipping.
float SoftLimit(float s) {
  constexpr float kKnee = 0.8f;
  float a = std::abs(s);
  if (a <= kKnee) return s;
  // tanh has slope 1 at zero, so the curve leaves the knee without a kink and flattens towards 1:
  // an input of 1.2 gives about 0.993.
  float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
  return std::copysign(bent, s);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioMixer& mixer, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    why = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  // No allowed changes: SDL converts to whatever the hardware wants, so the format is fixed.
  if (Mix_OpenAudioDevice(AudioMixer::kOutputRate, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr,
                          0) < 0) {
    why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(mixer, kChannels));
  // The hook holds raw pointers, so the mixer must outlive the backend.
  Mix_HookMusic(&SdlAudioBackend::Fill, backend.get());
  return backend;
}

bool SdlAudioBackend::DecodeCompressed(const std::string& fullPath, std::vector<float>& mono,
                                       int& sampleRate, std::string& why) const {
  return DecodeWithMixer(fullPath, mono, sampleRate, why);
}

SdlAudioBackend::SdlAudioBackend(AudioMixer& mixer, int channels)
    : mixer_(mixer), channels_(channels), scratch_(kChunkFrames * 4) {}

SdlAudioBackend::~SdlAudioBackend() {
  // Unhook before anything else, so the audio thread cannot call Fill on a half-destroyed object.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Fill(void* self, unsigned char* stream, int bytes) {
  auto* b = static_cast<SdlAudioBackend*>(self);
  auto* out = reinterpret_cast<int16_t*>(stream);
  int frames = bytes / static_cast<int>(sizeof(int16_t) * b->channels_);
  while (frames > 0) {
    int n = std::min(frames, static_cast<int>(b->scratch_.size()));
    b->mixer_.Mix(b->scratch_.data(), n);
    for (int i = 0; i < n; ++i) {
      float s = SoftLimit(b->scratch_[i]);
      // The limiter keeps |s| at or below 1, so the product fits in 16 bits.
      auto v = static_cast<int16_t>(std::lrint(s * 32767.0f));
      for (int c = 0; c < b->channels_; ++c) *out++ = v;
    }
    frames -= n;
  }
}

}  // namespace cc
