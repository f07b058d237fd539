/*
 * Turns a sound file into mono float samples, choosing the route by file extension. Descriptions
 * go through Synthesise, which keeps finished music in a disk cache; WAV files are decoded here,
 * and Ogg files by the audio backend. When the audio service synthesises in the background, Read
 * returns a pending clip at once and a worker makes the samples, which AudioMixer::Fill later
 * moves in under the mixer's lock.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/audio_system.h"
#include "platform/audio/clip_workers.h"
#include "platform/audio/internal/audio_backend.h"
#include "platform/audio/internal/audio_synth.h"
#include "platform/internal/cache_file.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/world.h"

namespace cc {
namespace {

// Only the tail of `s` is lowered, so `suffix` must be given in lower case: "HIT.WAV" matches
// ".wav". The size check keeps the unsigned index below from wrapping.
bool EndsWith(const std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = s[s.size() - suffix.size() + i];
    if (std::tolower(static_cast<unsigned char>(c)) != suffix[i]) return false;
  }
  return true;
}

// Any PCM WAV SDL understands, down-mixed to mono float at the file's own rate.
bool DecodeWav(const std::string& fullPath, std::vector<float>& mono, int& rate, std::string& why) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromFile(fullPath.c_str(), "rb"), 1, &format, &buffer, &length)) {
    why = SDL_GetError();
    return false;
  }
  if (format.freq < 1000 || format.freq > 384000) {
    why = "sample rate " + std::to_string(format.freq) + " Hz";
    SDL_FreeWAV(buffer);
    return false;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1,
                        format.freq) < 0) {
    why = SDL_GetError();
    SDL_FreeWAV(buffer);
    return false;
  }
  // SDL converts in place and may need more room than it ends up using. 1000 frames of 16-bit
  // stereo are 4000 bytes, grow to 8000 as floats, and shrink to 4000 once mixed to mono; len_cvt
  // then gives 1000 samples.
  std::vector<Uint8> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  size_t bytes = length;
  if (cvt.needed) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0) {
      why = SDL_GetError();
      return false;
    }
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  mono.resize(bytes / sizeof(float));
  std::memcpy(mono.data(), work.data(), mono.size() * sizeof(float));
  // A float WAV may hold anything; the mixer must only ever see finite samples in range.
  for (float& v : mono) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  rate = format.freq;
  return true;
}

// A description's music: from the cache folder, else synthesised (and kept there).
AudioSynth::Result Synthesise(const std::string& text, const std::string& cacheFolder) {
  // This very build of the game made the file: its synthesiser, its sample rate.
  static const uint64_t build = [] {
    std::error_code ec;
    const auto exe = std::filesystem::path("/proc/self/exe");
    const auto size = std::filesystem::file_size(exe, ec);
    // Without a readable executable, as on a system with no /proc, the id is 0 and the cache goes
    // unused.
    if (ec) return uint64_t{0};
    const auto when = std::filesystem::last_write_time(exe, ec).time_since_epoch().count();
    return ec ? uint64_t{0} : CacheFile::Hash(&when, sizeof when, size);
  }();
  if (cacheFolder.empty() || build == 0) return AudioSynth::RenderText(text);
  const uint64_t key = CacheFile::Hash(text.data(), text.size(), build);
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(key));
  const std::string file = cacheFolder + "/" + name;
  // The length comes first, in a file of its own kind: the samples are read in one go.
  uint64_t frames = 0;
  AudioSynth::Result r;
  // The count is checked before the resize, so a damaged length file cannot ask for a huge buffer.
  // If either read fails, the result is rendered afresh and replaces whatever was put in `r`.
  if (CacheFile::Read(file + ".len", key, &frames, sizeof frames) &&
      frames <= static_cast<uint64_t>(AudioSynth::kMaxSeconds * AudioSynth::kSampleRate) + 1) {
    r.samples.resize(frames);
    if (CacheFile::Read(file, key, r.samples.data(), frames * sizeof(float))) {
      r.isMusic = true;
      return r;
    }
  }
  r = AudioSynth::RenderText(text);
  // Sound effects are quick to make; music is what a scene waits for.
  if (r.ok() && r.isMusic) {
    // The length goes last because a reader looks for it first: a run that stops between the two
    // writes leaves no length, which counts as a miss.
    frames = r.samples.size();
    CacheFile::Write(file, key, r.samples.data(), frames * sizeof(float));
    CacheFile::Write(file + ".len", key, &frames, sizeof frames);
  }
  return r;
}

}  // namespace

AudioClip::AudioClip(std::string path, std::vector<float> samples, int sampleRate)
    : path_(std::move(path)), samples_(std::move(samples)), sampleRate_(sampleRate) {}

// The rate has to be right from the start, since Fill later replaces only the samples and the
// pending flag.
std::unique_ptr<AudioClip> AudioClip::Pending(std::string path, int sampleRate) {
  auto clip = std::make_unique<AudioClip>(std::move(path), std::vector<float>{}, sampleRate);
  clip->pending_ = true;
  return clip;
}

// 66150 samples at 44100 Hz give 1.5 s; a pending clip gives 0 until it is filled.
double AudioClip::length() const {
  return sampleRate_ > 0 ? static_cast<double>(samples_.size()) / sampleRate_ : 0.0;
}

// Splits at the first ": ", so "notes[2]: bad value: 9" becomes the path "notes[2]" and the
// message "bad value: 9".
void AudioClip::ReportSynthesisError(World& world, const std::string& path,
                                     const std::string& error) {
  // The synthesiser's errors read "<JSON path>: <what>".
  const size_t colon = error.find(": ");
  world.content().ReportError(path, error.substr(0, colon),
                              colon == std::string::npos ? error : error.substr(colon + 2));
}

std::unique_ptr<AudioClip> AudioClip::Read(World& world, const std::string& path) {
  ContentLoader& content = world.content();
  world.names().Intern(path);  // headless runs record each play by it, mid-fight too
  auto Report = [&content](const std::string& file, const std::string& jsonPath,
                           const std::string& message) {
    content.ReportError(file, jsonPath, message);
  };
  const std::filesystem::path full = std::filesystem::path(content.PathOf(path)).lexically_normal();
  std::error_code ec;
  // The error_code form does not throw; a folder or an unreadable path ends up here as a missing
  // file too.
  if (!std::filesystem::is_regular_file(full, ec)) {
    Report(path, "", "missing file");
    return nullptr;
  }

  if (EndsWith(path, ".json")) {
    std::ifstream in(full, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A world without an audio service still gets its clip, synthesised right here and without the
    // cache.
    AudioSystem* audio = world.findSystem<AudioSystem>();
    const std::string cacheFolder = audio ? audio->musicCacheFolder() : "";
    if (audio && audio->synthesisesInBackground()) {
      auto clip = Pending(path, AudioSynth::kSampleRate);
      // The job owns copies of the text and folder because it outlives this call, and it leaves
      // the world alone: an error travels back in Made. So a bad description still yields a clip
      // here, while the direct route below returns nullptr.
      audio->MakeInBackground(*clip, [text = text.str(), cacheFolder] {
        AudioSynth::Result r = Synthesise(text, cacheFolder);
        return ClipWorkers::Made{std::move(r.samples), std::move(r.error)};
      });
      return clip;
    }
    AudioSynth::Result r = Synthesise(text.str(), cacheFolder);
    if (!r.ok()) {
      ReportSynthesisError(world, path, r.error);
      return nullptr;
    }
    return std::make_unique<AudioClip>(path, std::move(r.samples), AudioSynth::kSampleRate);
  }

  std::vector<float> mono;
  int rate = 0;
  std::string why;
  if (EndsWith(path, ".wav")) {
    if (!DecodeWav(full.string(), mono, rate, why)) {
      Report(path, "", "cannot decode WAV: " + why);
      return nullptr;
    }
    return std::make_unique<AudioClip>(path, std::move(mono), rate);
  }
  if (EndsWith(path, ".ogg")) {
    const AudioSystem* audio = world.findSystem<AudioSystem>();
    // This clip is empty but not pending, so the mixer frees a voice playing it at the next mix
    // instead of holding it at its start. Being non-null, it is also kept by the store as a loaded
    // asset, with no content error.
    if (!audio || !audio->backend().decodesCompressed()) {
      Log::Info("audio: " + path + " needs a sound device to decode; using a silent clip");
      return std::make_unique<AudioClip>(path, std::vector<float>{}, AudioSynth::kSampleRate);
    }
    if (!audio->backend().DecodeCompressed(full.string(), mono, rate, why)) {
      Report(path, "", "cannot decode Ogg: " + why);
      return nullptr;
    }
    return std::make_unique<AudioClip>(path, std::move(mono), rate);
  }
  Report(path, "", "not an audio clip (expected .json, .wav or .ogg)");
  return nullptr;
}

}  // namespace cc
