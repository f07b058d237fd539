// Audio costs: synthesising the shipped descriptions (paid once, when a clip is first used) and
// mixing one device buffer (paid on the audio thread, about every 23 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/internal/audio_synth.h"

namespace {

std::string ReadContent(const std::string& rel) {
  std::ifstream in(std::string(CC_CONTENT_DIR) + "/" + rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_Synthesise(benchmark::State& state, const std::string& rel) {
  const std::string text = ReadContent(rel);
  size_t frames = 0;
  for (auto _ : state) {
    auto r = cc::AudioSynth::RenderText(text);
    frames = r.samples.size();
    benchmark::DoNotOptimize(r.samples.data());
  }
  state.counters["clip_s"] = static_cast<double>(frames) / cc::AudioSynth::kSampleRate;
  // How many seconds of sound one second of rendering produces.
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(frames) / cc::AudioSynth::kSampleRate,
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(BM_Synthesise, hit_1, std::string("sounds/hit_1.json"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, trex_cry_1, std::string("sounds/trex_cry_1.json"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, fight_gong, std::string("sounds/fight_gong.json"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, fight_loop, std::string("music/fight_loop.json"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, title_theme, std::string("music/title_theme.json"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, campaign_tundra, std::string("music/campaign_tundra.json"))
    ->Unit(benchmark::kMillisecond);

// Every description of a folder: "sounds" is what the first scene load preloads (on the main
// thread, today); "music" is every loop, each rendered when a scene first plays it.
void BM_SynthesiseFolder(benchmark::State& state, const std::string& folder) {
  std::vector<std::string> texts;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(CC_CONTENT_DIR) + "/" + folder))
    if (e.path().extension() == ".json")
      texts.push_back(ReadContent(folder + "/" + e.path().filename().string()));
  for (auto _ : state) {
    for (const std::string& t : texts) {
      auto r = cc::AudioSynth::RenderText(t);
      benchmark::DoNotOptimize(r.samples.data());
    }
  }
  state.counters["clips"] = static_cast<double>(texts.size());
}
BENCHMARK_CAPTURE(BM_SynthesiseFolder, sounds, std::string("sounds"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseFolder, music, std::string("music"))->Unit(benchmark::kMillisecond);

// One 1024-frame device buffer with N voices: a looping music voice plus one-shots at pitch 1.3
// (resampled), the load of a busy fight.
void BM_MixBuffer(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  cc::AudioClip clip("noise", std::vector<float>(cc::AudioMixer::kOutputRate * 4, 0.01f),
                     cc::AudioMixer::kOutputRate);
  cc::AudioMixer mixer;
  mixer.PlayMain(cc::ObjectId{1, 1}, &clip, {0.8f, 1.0f, true});
  for (int i = 1; i < voices; ++i)
    mixer.PlayOneShot(cc::ObjectId{2, 1}, &clip, {1.0f, 1.3f, false}, 1);
  std::vector<float> out(1024);
  for (auto _ : state) {
    mixer.Mix(out.data(), static_cast<int>(out.size()));
    if (mixer.VoiceCount() < voices) {  // keep the load steady once one-shots end
      state.PauseTiming();
      for (int i = mixer.VoiceCount(); i < voices; ++i)
        mixer.PlayOneShot(cc::ObjectId{2, 1}, &clip, {1.0f, 1.3f, false}, 1);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(16)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace
