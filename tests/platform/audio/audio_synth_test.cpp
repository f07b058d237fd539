/*
 * Checks the synthesiser by rendering JSON descriptions and measuring the samples with peak, RMS
 * and zero-crossing counts. One parameterised suite renders each description in the content
 * folders and holds it to limits on length, level and clean endings; another feeds in malformed
 * descriptions and expects an error that names the JSON path. The remaining tests build small
 * descriptions inline and compare one property at a time, such as pitch, filter slope or loop
 * wrapping. No world or device is involved, and the only state tests share is constant data.
 */
#include "platform/audio/internal/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace cc {
namespace {

using json = nlohmann::json;
// Held as a double so that dividing a sample count by it gives fractions of a second instead of
// whole ones.
constexpr double kRate = AudioSynth::kSampleRate;

double Peak(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, std::abs(static_cast<double>(v)));
  return p;
}

// Covers the samples from "from" up to but not including "to", with "to" cut back to the end of
// the signal. An empty range, or one that starts past the end, gives 0 instead of dividing by
// zero.
double Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

// Counts one crossing per cycle for a simple wave, so over one second the result is the frequency
// in Hz. Zero counts as already positive, so a sample that lands exactly on it is not counted
// twice. Starts at from + 1 because each step looks at the sample before.
int RisingZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < std::min(to, s.size()); ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n;
}

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. After a
// failure the test goes on with whatever the result holds.
AudioSynth::Result RenderOrFail(const json& d) {
  auto r = AudioSynth::Render(d);
  EXPECT_TRUE(r.ok()) << r.error;
  return r;
}

// ---- every shipped description ------------------------------------------------------------

std::vector<std::string> ContentDescriptions() {
  std::vector<std::string> files;
  for (const char* dir : {"sounds", "music"}) {
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(CC_CONTENT_DIR) / dir)) {
      if (e.path().extension() == ".json")
        files.push_back(std::string(dir) + "/" + e.path().filename().string());
    }
  }
  // Directory order is unspecified; sorting keeps the order of the test cases the same on every
  // run.
  std::sort(files.begin(), files.end());
  return files;
}

class ContentClipTest : public ::testing::TestWithParam<std::string> {
 protected:
  // A file that cannot be opened yields empty text, which then fails in the test as invalid JSON.
  static std::string Read(const std::string& rel) {
    std::ifstream in(std::filesystem::path(CC_CONTENT_DIR) / rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_P(ContentClipTest, RendersCleanDeterministicAndWithinLevels) {
  const std::string text = Read(GetParam());
  auto r = AudioSynth::RenderText(text);
  ASSERT_TRUE(r.ok()) << GetParam() << ": " << r.error;
  // The folder decides which kind is expected, so a music description placed under sounds fails
  // here, and the reverse.
  const bool music = GetParam().rfind("music/", 0) == 0;
  ASSERT_EQ(r.isMusic, music);

  const double seconds = r.samples.size() / kRate;
  if (music) {
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
  } else {
    EXPECT_GE(seconds, 0.01);
    EXPECT_LE(seconds, 4.0);
  }
  const double peak = Peak(r.samples);
  EXPECT_LT(peak, 0.99) << "peak must stay below full scale";
  EXPECT_GT(peak, 0.2) << "too quiet to be heard in a fight";
  // The average of all samples should be near zero; an offset would waste headroom and click where
  // the sound starts or stops.
  double mean = 0;
  for (float v : r.samples) mean += v;
  EXPECT_LT(std::abs(mean / r.samples.size()), 1e-3) << "DC offset";

  if (music) {
    // The join from the last sample back to the first must be no larger a step than the
    // music itself takes anywhere inside the loop.
    float maxStep = 0;
    for (size_t i = 1; i < r.samples.size(); ++i) {
      maxStep = std::max(maxStep, std::abs(r.samples[i] - r.samples[i - 1]));
    }
    EXPECT_LE(std::abs(r.samples.front() - r.samples.back()), maxStep);
  } else {
    EXPECT_LT(std::abs(r.samples.back()), 1e-3) << "a one-shot must end in silence";
  }

  auto again = AudioSynth::RenderText(text);
  // Compared inside EXPECT_TRUE so that a failure does not print the contents of two long sample
  // vectors.
  EXPECT_TRUE(again.samples == r.samples) << "rendering must be deterministic";
}

INSTANTIATE_TEST_SUITE_P(Content, ContentClipTest, ::testing::ValuesIn(ContentDescriptions()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so a
                           // parameter like "sounds/blip.json" becomes "sounds_blip_json".
                           std::string n = info.param;
                           for (char& c : n) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n;
                         });

// ---- malformed descriptions -----------------------------------------------------------------

struct BadCase {
  // Becomes the last part of the test's name, so it must be alphanumeric and unique in the table.
  const char* name;
  json description;
  const char* path;  // the error must start with "<path>: "
};

// Starts from a valid 4 s loop (8 beats at 120 bpm) and applies a JSON merge patch. Objects merge
// key by key, so patching "patterns" keeps "p" unless it is overwritten; arrays such as "tracks"
// are replaced whole; a null removes its key, which is how MissingLoopLength drops "loopBeats".
json MusicWith(const json& patch) {
  json d = {{"tempo", 120},
            {"loopBeats", 8},
            {"instruments", {{"lead", {{"layers", json::array({json::object()})}}}}},
            {"patterns", {{"p", "C4 . E4 ."}}},
            {"tracks", json::array({{{"instrument", "lead"}, {"sequence", {"p"}}}})}};
  d.merge_patch(patch);
  return d;
}

class MalformedDescriptionTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(MalformedDescriptionTest, NamesTheJsonPath) {
  const BadCase& c = GetParam();
  auto r = AudioSynth::Render(c.description);
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.samples.empty());
  // A prefix test. The ": " after the path keeps "/layers" from also matching an error at
  // "/layers/0/duration".
  EXPECT_EQ(r.error.rfind(std::string(c.path) + ": ", 0), 0u) << r.error;
}

// Each entry breaks one rule and leaves the rest valid, so the path is unambiguous. NaN and
// infinity are built as values because JSON text cannot express them. LayersEndPastTheCap has two
// layers that are short enough alone but end at 100 + 30 = 130 s, so the error names the total.
// LoopTooLong asks for 100 beats of 3 s each, or 300 s.
const BadCase kBadCases[] = {
    {"NotAnObject", json::array({1, 2}), "/"},
    {"NoLayers", json::parse(R"({"gain": 1})"), "/layers"},
    {"EmptyLayers", json::parse(R"({"layers": []})"), "/layers"},
    {"EffectLayerWithoutDuration", json::parse(R"({"layers": [{"wave": "sine"}]})"),
     "/layers/0/duration"},
    {"TooLongLayer", json::parse(R"({"layers": [{"duration": 200}]})"), "/layers/0/duration"},
    {"LayersEndPastTheCap",
     json::parse(R"({"layers": [{"duration": 1}, {"offset": 100, "duration": 30}]})"), "/duration"},
    {"UnknownWave", json::parse(R"({"layers": [{"wave": "organ", "duration": 1}]})"),
     "/layers/0/wave"},
    {"WrongType", json::parse(R"({"layers": [{"duration": 1, "envelope": {"attack": "slow"}}]})"),
     "/layers/0/envelope/attack"},
    {"NaN", json{{"layers", json::array({json{{"duration", 1.0}, {"frequency", std::nan("")}}})}},
     "/layers/0/frequency"},
    {"Infinity",
     json{{"layers", json::array({json{{"duration", std::numeric_limits<double>::infinity()}}})}},
     "/layers/0/duration"},
    {"BadNoteName", json::parse(R"({"layers": [{"duration": 1, "frequency": "H4"}]})"),
     "/layers/0/frequency"},
    {"MisspeltKey",
     json::parse(R"({"layers": [{"duration": 1, "filter": {"type": "lowpass", "cutof": 9}}]})"),
     "/layers/0/filter/cutof"},
    {"BadFilterType", json::parse(R"({"layers": [{"duration": 1, "filter": {"type": "notch"}}]})"),
     "/layers/0/filter/type"},
    {"KeyWithoutMode", MusicWith({{"key", "A"}}), "/key"},
    {"KeyNotANote", MusicWith({{"key", "H minor"}}), "/key"},
    {"OddFilterOrder",
     json::parse(R"({"layers": [{"duration": 1, "filter": {"type": "lowpass", "order": 3}}]})"),
     "/layers/0/filter/order"},
    {"FilterOrderTooSteep",
     json::parse(R"({"layers": [{"duration": 1, "filter": {"type": "lowpass", "order": 10}}]})"),
     "/layers/0/filter/order"},
    {"SweepToWithoutFixedPitch",
     json::parse(R"({"layers": [{"duration": 1, "sweep": {"to": 100}}]})"), "/layers/0/sweep/to"},
    {"BadStep", MusicWith({{"patterns", {{"p", "C4 . Q9 ."}}}}), "/patterns/p"},
    {"UnknownInstrument",
     MusicWith({{"tracks", json::array({{{"instrument", "tuba"}, {"sequence", {"p"}}}})}}),
     "/tracks/0/instrument"},
    {"UnknownPattern",
     MusicWith({{"tracks", json::array({{{"instrument", "lead"}, {"sequence", {"p", "q"}}}})}}),
     "/tracks/0/sequence/1"},
    {"MusicLayerError",
     MusicWith({{"instruments", {{"lead", {{"layers", json::array({{{"ratio", -1}}})}}}}}}),
     "/instruments/lead/layers/0/ratio"},
    {"LoopTooLong", MusicWith({{"tempo", 20}, {"loopBeats", 100}}), "/loopBeats"},
    {"MissingLoopLength", MusicWith({{"loopBeats", nullptr}}), "/loopBeats"},
};

INSTANTIATE_TEST_SUITE_P(Synth, MalformedDescriptionTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSynthTest, InvalidJsonTextIsAnErrorAtTheRoot) {
  auto r = AudioSynth::RenderText(R"({"layers": [)");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error.rfind("/: not valid JSON", 0), 0u) << r.error;
}

// ---- what the synthesiser produces ----------------------------------------------------------

TEST(AudioSynthTest, LengthIsGatePlusReleaseOrTheGivenDuration) {
  auto natural = RenderOrFail(json::parse(
      R"({"layers": [{"duration": 0.5, "envelope": {"release": 0.25}}, {"offset": 0.1, "duration": 0.2}]})"));
  // The longest layer decides: 0.5 s of gate plus 0.25 s of release is 0.75 s. Below, the outer
  // duration wins and cuts the 2 s layer to 0.3 s.
  EXPECT_EQ(natural.samples.size(), static_cast<size_t>(0.75 * kRate));
  auto fixed = RenderOrFail(json::parse(R"({"duration": 0.3, "layers": [{"duration": 2}]})"));
  EXPECT_EQ(fixed.samples.size(), static_cast<size_t>(0.3 * kRate));
}

TEST(AudioSynthTest, OscillatorAndNotePitch) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    auto r = RenderOrFail(
        {{"layers", json::array({{{"wave", wave}, {"frequency", 441}, {"duration", 1.0}}})}});
    EXPECT_NEAR(RisingZeroCrossings(r.samples, 0, static_cast<size_t>(kRate)), 441, 2) << wave;
  }
  auto note = RenderOrFail(json::parse(R"({"layers": [{"frequency": "A5", "duration": 1}]})"));
  EXPECT_NEAR(RisingZeroCrossings(note.samples, 0, static_cast<size_t>(kRate)), 880, 2);
  auto swept = RenderOrFail(json::parse(
      R"({"layers": [{"frequency": 200, "duration": 1, "sweep": {"to": 800, "time": 0.5}}]})"));
  // The sweep is over at 0.5 s, so this window hears a steady 800 Hz: 0.3 s of it holds 240
  // cycles.
  EXPECT_NEAR(RisingZeroCrossings(swept.samples, static_cast<size_t>(0.6 * kRate),
                                  static_cast<size_t>(0.9 * kRate)),
              240, 3);
}

TEST(AudioSynthTest, FiltersPassTheirBandOnly) {
  // A second-order filter falls 12 dB an octave (a band-pass 6 dB each side); each further
  // pair of orders adds as much again, while the pass band stays where it was.
  struct Case {
    const char* type;
    double cutoff, tone, minRatio, maxRatio;
    // Placed last with a default, so rows that test the second-order filter can leave it out.
    int order = 2;
  } cases[] = {{"lowpass", 300, 100, 0.8, 1.2},         {"lowpass", 300, 6000, 0, 0.01},
               {"highpass", 3000, 8000, 0.8, 1.2},      {"highpass", 3000, 150, 0, 0.01},
               {"bandpass", 1000, 1000, 0.8, 1.2},      {"bandpass", 1000, 8000, 0, 0.2},
               {"lowpass", 300, 1200, 0.03, 0.1},       {"lowpass", 300, 1200, 0, 0.006, 4},
               {"bandpass", 1000, 1000, 0.8, 1.2, 4},   {"bandpass", 1000, 4000, 0.25, 0.45},
               {"bandpass", 1000, 4000, 0.08, 0.16, 4}, {"bandpass", 1000, 4000, 0, 0.02, 8}};
  for (const Case& c : cases) {
    json layer = {{"frequency", c.tone}, {"duration", 0.5}};
    auto dry = RenderOrFail({{"layers", json::array({layer})}});
    layer["filter"] = {{"type", c.type}, {"cutoff", c.cutoff}, {"order", c.order}};
    auto wet = RenderOrFail({{"layers", json::array({layer})}});
    // The window skips the filter's settling at the start and the end of the note. Dividing by the
    // unfiltered tone takes its own level out. Two octaves above a 300 Hz low-pass, 24 dB leaves
    // about 0.06, and order 4 about 0.004. Each pair of orders multiplies the ratio again: a
    // band-pass that leaves 0.35 at 4000 Hz leaves about 0.12 at order 4 and 0.015 at order 8.
    double ratio = Rms(wet.samples, 4410, 17640) / Rms(dry.samples, 4410, 17640);
    EXPECT_GE(ratio, c.minRatio) << c.type << " " << c.tone << " order " << c.order;
    EXPECT_LE(ratio, c.maxRatio) << c.type << " " << c.tone << " order " << c.order;
  }
}

TEST(AudioSynthTest, PeakNormalisesAndGainNeverClipsPastFullScale) {
  auto normalised =
      RenderOrFail(json::parse(R"({"peak": 0.5, "layers": [{"duration": 0.2, "gain": 7}]})"));
  // The peak setting decides the final level, so the layer's gain of 7 must not show in it.
  EXPECT_NEAR(Peak(normalised.samples), 0.5, 1e-4);
  auto loud =
      RenderOrFail(json::parse(R"({"gain": 9, "layers": [{"duration": 0.2, "drive": 4}]})"));
  EXPECT_LE(Peak(loud.samples), 1.0);
}

TEST(AudioSynthTest, NoiseFollowsTheSeed) {
  json d = json::parse(R"({"seed": 3, "layers": [{"wave": "noise", "duration": 0.1}]})");
  auto a = RenderOrFail(d);
  auto b = RenderOrFail(d);
  // Only the seed differs now, so any change in the samples comes from it.
  d["seed"] = 4;
  auto c = RenderOrFail(d);
  EXPECT_TRUE(a.samples == b.samples);
  EXPECT_FALSE(a.samples == c.samples);
}

TEST(AudioSynthTest, MusicLoopLengthHoldsAndWrapsRingingNotes) {
  // One beat at 120 bpm is 0.5 s; the note on the last step rings on past the loop end.
  auto r = RenderOrFail(
      MusicWith({{"patterns", {{"p", ". . . . . . . . . . . . . . . A4"}}},
                 {"instruments",
                  {{"lead", {{"layers", json::array({{{"envelope", {{"release", 0.4}}}}})}}}}}}));
  ASSERT_TRUE(r.isMusic);
  // Exactly 8 beats of 0.5 s; the ringing tail must be folded into the loop and not lengthen it.
  ASSERT_EQ(r.samples.size(), static_cast<size_t>(8 * 0.5 * kRate));
  EXPECT_GT(Rms(r.samples, 0, 4410), 0.01) << "the last note's tail must continue at the start";
  // The pattern has only rests here, so sound in this window would mean the tail was mixed in at
  // the wrong place or never died away.
  EXPECT_LT(Rms(r.samples, static_cast<size_t>(1.0 * kRate), static_cast<size_t>(1.5 * kRate)),
            1e-3);
}

TEST(AudioSynthTest, HoldStepsLengthenTheNoteAcrossPatterns) {
  auto energyAfter = [](const char* first, const char* second) {
    // Two beats at 120 bpm last 1 s and the two patterns take half each. C4 sits on the last step
    // of the first, so "-" steps must carry it over the pattern border, while "." steps let it
    // end. The window opens at 0.6 s to leave room for the normal release.
    auto r = RenderOrFail(
        MusicWith({{"loopBeats", 2},
                   {"patterns", {{"a", first}, {"b", second}}},
                   {"tracks", json::array({{{"instrument", "lead"}, {"sequence", {"a", "b"}}}})}}));
    // Second half of the loop: only a held note still sounds there.
    return Rms(r.samples, static_cast<size_t>(0.6 * kRate), static_cast<size_t>(0.9 * kRate));
  };
  EXPECT_GT(energyAfter(". . . C4", "- - - -"), 0.05);
  EXPECT_LT(energyAfter(". . . C4", ". . . ."), 1e-3);
}

TEST(AudioSynthTest, Pcm16RoundsAndClamps) {
  auto pcm = AudioSynth::ToPcm16({0.0f, 1.5f, -1.5f, 0.25f, std::nanf("")});
  // Full scale is 32767 on both sides, so -1.5 clamps to -32767 and not -32768. 0.25 * 32767 =
  // 8191.75 shows rounding, since truncation would give 8191. NaN becomes silence.
  EXPECT_EQ(pcm, (std::vector<int16_t>{0, 32767, -32767, 8192, 0}));
}

}  // namespace
}  // namespace cc
