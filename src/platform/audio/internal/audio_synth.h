#pragma once
// Renders sound effects and music loops from small JSON descriptions, so every sound the game
// ships can be rebuilt from text. Output is mono float PCM at 44100 Hz in [-1, 1].
//
// A sound effect is {"layers": [...]} plus optional "duration", "gain", "peak", "seed", "echo".
// A music loop adds "tempo", "loopBeats", "instruments", "patterns" and "tracks"; notes that
// ring past the loop end wrap round to its start, so the loop joins without a seam.
// The format is described in content/sounds/README.md.
//
// Rendering is deterministic: noise comes from a generator seeded by the description.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cc {

class AudioSynth {
 public:
  static constexpr int kSampleRate = 44100;
  // Longest clip a description may ask for; guards against a typo rendering for minutes.
  static constexpr double kMaxSeconds = 120.0;

  struct Result {
    std::vector<float> samples;  // mono, kSampleRate, within [-1, 1]
    bool isMusic = false;        // a tempo-based loop: meant to be played looping
    // Empty on success; otherwise "<JSON path>: <what is wrong>" and samples is empty.
    std::string error;
    bool ok() const { return error.empty(); }
  };

  static Result Render(const nlohmann::json& description);
  // Parses first; a JSON syntax error is reported at the root path with its byte offset.
  static Result RenderText(std::string_view text);

  // Rounds to signed 16-bit, clamping anything outside [-1, 1].
  static std::vector<int16_t> ToPcm16(const std::vector<float>& samples);
};

}  // namespace cc
