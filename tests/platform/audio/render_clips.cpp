// Renders sound descriptions to 16-bit WAV files so they can be listened to and measured
// (for instance with `sox FILE -n stat`). Usage: cc_render_clips OUT_DIR FILE.json...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/internal/audio_synth.h"

namespace {

// Writes the lowest byte first whatever the host's byte order, as WAV requires: 0x12345678 goes
// out as 78 56 34 12.
void Put32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::ofstream& out, uint16_t v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>(v >> 8));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& pcm) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, cc::AudioSynth::kSampleRate);
  // Bytes per second: one channel of two bytes a sample.
  Put32(out, cc::AudioSynth::kSampleRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  // The cast keeps the bit pattern, so -1 is written as FF FF.
  for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR FILE.json...\n", argv[0]);
    return 2;
  }
  std::filesystem::path outDir = argv[1];
  std::filesystem::create_directories(outDir);
  // A file that fails is reported and skipped, and the others are still rendered. The exit code is
  // then 1, while 2 is kept for wrong usage.
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    std::filesystem::path in = argv[i];
    std::ifstream file(in);
    std::stringstream text;
    // An input that cannot be opened leaves the text empty, so it is reported below as a rendering
    // error.
    text << file.rdbuf();
    auto result = cc::AudioSynth::RenderText(text.str());
    if (!result.ok()) {
      std::fprintf(stderr, "%s: %s\n", in.c_str(), result.error.c_str());
      ++failures;
      continue;
    }
    // Only the file name is kept, so in/hit.json becomes OUT_DIR/hit.wav.
    auto out = outDir / in.filename().replace_extension(".wav");
    if (!WriteWav(out, cc::AudioSynth::ToPcm16(result.samples))) {
      std::fprintf(stderr, "%s: cannot write\n", out.c_str());
      ++failures;
      continue;
    }
    std::printf("%s %.3f s\n", out.c_str(),
                static_cast<double>(result.samples.size()) / cc::AudioSynth::kSampleRate);
  }
  return failures == 0 ? 0 : 1;
}
