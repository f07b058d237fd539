#pragma once
// Loads audio clips once and keeps them for the life of the process, keyed by their content
// path: ".json" descriptions are synthesised, ".wav" files decoded with SDL (no device needed),
// ".ogg" files through the decoder the sound device installs (without one: a silent clip).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_synth.h"

namespace cc {

class AudioClipLibrary {
 public:
  static AudioClipLibrary& Instance();

  // Clip paths are relative to this folder (the world's content root); absolute paths stay.
  void SetContentRoot(std::string root) { root_ = std::move(root); }
  const std::string& contentRoot() const { return root_; }

  // Where content errors go (the world's content loader); without a sink they are logged.
  using ErrorSink = std::function<void(const std::string& file, const std::string& jsonPath,
                                       const std::string& message)>;
  void SetErrorSink(ErrorSink sink) { sink_ = std::move(sink); }

  // Decodes a compressed file into mono samples; false with a reason. Set while a device is open.
  using Decoder = std::function<bool(const std::string& fullPath, std::vector<float>& mono,
                                     int& sampleRate, std::string& why)>;
  void SetCompressedDecoder(Decoder d) { decoder_ = std::move(d); }

  // Where synthesised music is kept between runs (one file per description, for this build
  // of the game: a changed synthesiser makes its own); "" (the default): nowhere.
  void SetCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }

  // The clip at `path`, loaded on first use. A file that cannot be loaded gives nullptr after
  // one content error naming it; the failure is cached too, so the error is not repeated.
  const AudioClip* Get(const std::string& path);

 private:
  std::filesystem::path FullPath(const std::string& path) const;
  std::unique_ptr<AudioClip> Load(const std::string& path);
  void Report(const std::string& file, const std::string& jsonPath, const std::string& message);

  // A description's music: from the cache folder, else synthesised (and kept there).
  AudioSynth::Result Synthesise(const std::string& text);

  std::string root_, cacheFolder_;
  ErrorSink sink_;
  Decoder decoder_;
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> cache_;
};

}  // namespace cc
