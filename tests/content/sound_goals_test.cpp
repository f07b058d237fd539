// What the shipped sounds must keep sounding like, measured on the rendered clips the way
// scripts/sound/sound_report.py measures them: combat sounds that survive a phone speaker (a
// 400 Hz high-pass), short cries, effects levelled alike, and hits that are one family, apart
// from the blocks and from the fight music's kick drum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/internal/audio_synth.h"

namespace cc {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Samples = std::vector<double>;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = AudioSynth::kSampleRate;

// A file that can't be opened reads as an empty string, and parsing that throws, so a wrong path
// fails the test loudly instead of yielding an empty description.
json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// A function that returns a value can't use ASSERT, so a failed render is recorded against the
// clip's name and the caller goes on with whatever samples came back.
Samples Render(const json& description, const std::string& name) {
  auto r = AudioSynth::Render(description);
  EXPECT_TRUE(r.ok()) << name << ": " << r.error;
  return Samples(r.samples.begin(), r.samples.end());
}

// ---- measures ---------------------------------------------------------------------------

struct Biquad {
  // Coefficients already divided by a0, which is why the recurrence in Run has no a0 term.
  double b0, b1, b2, a1, a2;
  Samples Run(const Samples& x) const {
    Samples y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      y[i] = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      // The older value moves first: x2 must take x1 before x1 takes the new sample, and likewise
      // for y.
      x2 = x1, x1 = x[i], y2 = y1, y1 = y[i];
    }
    return y;
  }
};

// The three b terms sum to zero, so a constant offset is removed entirely, while the gain at the
// top of the spectrum is 1.
Biquad HighPass(double fc, double q) {
  const double w = 2 * kPi * fc / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  return {(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}

// Low frequencies pass at gain 1 and high ones at a squared, hence the division by 40: 4 dB gives
// a = 1.259 and a top gain of 1.585.
Biquad HighShelf(double fc, double gainDb, double q) {
  const double a = std::pow(10, gainDb / 40), w = 2 * kPi * fc / kRate, cw = std::cos(w);
  const double sa = 2 * std::sqrt(a) * std::sin(w) / (2 * q);
  const double a0 = (a + 1) - (a - 1) * cw + sa;
  return {a * ((a + 1) + (a - 1) * cw + sa) / a0, -2 * a * ((a - 1) + (a + 1) * cw) / a0,
          a * ((a + 1) + (a - 1) * cw - sa) / a0, 2 * ((a - 1) - (a + 1) * cw) / a0,
          ((a + 1) - (a - 1) * cw - sa) / a0};
}

double Energy(const Samples& x) {
  double e = 0;
  for (double v : x) e += v * v;
  return e;
}

// Takes a power, not an amplitude, hence 10 and not 20. The floor keeps silence finite, at -120
// dB.
double Db(double power) {
  return 10 * std::log10(std::max(power, 1e-12));
}

// Fourth-order Butterworth at 400 Hz: what a phone speaker leaves of a sound.
double PhoneLossDb(const Samples& x) {
  // Each section's gain at 400 Hz equals its q, and 0.5412 * 1.3066 = 0.7071, the 3 dB drop of a
  // Butterworth corner. Changing one q alone breaks that.
  const Samples y = HighPass(400, 1.3066).Run(HighPass(400, 0.5412).Run(x));
  // A difference of two levels, so the clip's own volume cancels out. A loss of 6 dB means about a
  // quarter of the energy is left.
  return Db(Energy(x)) - Db(Energy(y));
}

// The loudest 400 ms window of the K-weighted clip (a loudness meter's momentary reading).
double LoudnessDb(const Samples& x) {
  const Samples k = HighPass(38, 0.5).Run(HighShelf(1500, 4, 0.7071).Run(x));
  const size_t win = static_cast<size_t>(0.4 * kRate), hop = static_cast<size_t>(0.1 * kRate);
  double best = 0;
  // The from == 0 case measures a clip shorter than the window once; otherwise only whole windows
  // count.
  for (size_t from = 0; from == 0 || from + win <= k.size(); from += hop) {
    double e = 0;
    for (size_t i = from; i < std::min(k.size(), from + win); ++i) e += k[i] * k[i];
    best = std::max(best, e);
  }
  // Divides by the full window even for a shorter clip, as if silence followed it: 0.2 s of steady
  // sound reads 3 dB lower than 0.4 s of it.
  return Db(best / win) - 0.691;
}

// Pads the clip with zeros to a power of two, which the radix-2 steps require, and hands the bin
// width back through binHz. Five samples become n = 8 and give 5 bins; the upper half of a real
// signal's spectrum only mirrors the lower.
std::vector<double> PowerSpectrum(const Samples& x, double& binHz) {
  size_t n = 1;
  while (n < x.size()) n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (size_t i = 0; i < x.size(); ++i) a[i] = x[i];
  // j counts in bit-reversed order alongside i. For n = 8, i = 1 pairs with j = 4; the i < j test
  // swaps that pair once and not back again at i = 4.
  for (size_t i = 1, j = 0; i < n; ++i) {  // iterative radix-2 FFT
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / len);
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        // u and v are copies, so both slots can then be overwritten in place.
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v, a[i + k + len / 2] = u - v;
      }
    }
  }
  binHz = kRate / n;
  std::vector<double> p(n / 2 + 1);
  for (size_t i = 0; i < p.size(); ++i) p[i] = std::norm(a[i]);
  return p;
}

// Third-octave band levels from 50 Hz to 12.7 kHz, each relative to the clip's whole energy.
// A band 40 dB under the whole is not heard, so anything quieter counts as -40 dB: two clips
// do not differ by what neither of them plays.
std::vector<double> ThirdOctavesDb(const Samples& x) {
  double binHz = 0;
  const std::vector<double> p = PowerSpectrum(x, binHz);
  double total = 0;
  for (double v : p) total += v;
  std::vector<double> out;
  for (int b = 0; b < 25; ++b) {
    const double fc = 50 * std::pow(2.0, b / 3.0);
    double e = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      const double f = i * binHz;
      // Each band reaches a sixth of an octave either side of its centre and excludes its upper
      // edge, so neighbouring bands meet without sharing a bin.
      if (f >= fc * std::pow(2.0, -1 / 6.0) && f < fc * std::pow(2.0, 1 / 6.0)) e += p[i];
    }
    // The floor on total avoids 0 / 0 for a silent clip, whose bands then all read -40 dB.
    out.push_back(std::max(Db(e / std::max(total, 1e-20)), -40.0));
  }
  return out;
}

// Seconds from the loudest 5 ms until the level stays 20 dB below it.
double DecaySeconds(const Samples& x) {
  const size_t hop = static_cast<size_t>(0.005 * kRate);
  std::vector<double> e;
  for (size_t i = 0; i + hop <= x.size(); i += hop) {
    double s = 0;
    for (size_t j = i; j < i + hop; ++j) s += x[j] * x[j];
    e.push_back(s);
  }
  // A clip under 5 ms has no whole window to compare, so its length stands in for the decay.
  if (e.empty()) return x.size() / kRate;
  const size_t top = std::max_element(e.begin(), e.end()) - e.begin();
  // Starting at the peak makes the result at least one window, so Distance never takes the
  // logarithm of zero for a clip of 5 ms or more.
  size_t last = top;
  // Keeps the last window above a hundredth of the peak energy, so a dip followed by a louder tail
  // doesn't end the decay early. A peak at window 2 and a last loud window at 21 give 20 windows,
  // or 0.1 s.
  for (size_t i = top; i < e.size(); ++i)
    if (e[i] > e[top] * 0.01) last = i;
  return (last - top + 1) * hop / kRate;
}

// RMS difference of the third-octave spectra with the decay difference (20 log10 of the ratio
// of the decay times, so a doubled decay weighs like 6 dB of spectrum).
double Distance(const Samples& a, const Samples& b) {
  const auto sa = ThirdOctavesDb(a), sb = ThirdOctavesDb(b);
  double sum = 0;
  for (size_t i = 0; i < sa.size(); ++i) sum += (sa[i] - sb[i]) * (sa[i] - sb[i]);
  const double temporal = 20 * std::log10(DecaySeconds(a) / DecaySeconds(b));
  // The decay term is squared, so the order of the clips doesn't matter. Bands 3 dB apart
  // throughout and a doubled decay give sqrt(9 + 36), about 6.7.
  return std::sqrt(sum / sa.size() + temporal * temporal);
}

// ---- the shipped clips --------------------------------------------------------------------

bool StartsWith(const std::string& s, const std::string& p) {
  return s.rfind(p, 0) == 0;
}

// The description is kept beside the samples because the cry test reads the pitch from it.
struct Clip {
  std::string name;  // file name without ".json"
  json description;
  Samples samples;
};

// Rendering is done once for the whole suite and the tests only read the result. The map is
// ordered by name, so the directory's listing order has no effect.
class SoundGoalsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    clips_ = new std::map<std::string, Clip>;
    for (const auto& e : fs::directory_iterator(fs::path(CC_CONTENT_DIR) / "sounds")) {
      if (e.path().extension() != ".json") continue;
      Clip c{e.path().stem().string(), ReadJson(e.path()), {}};
      c.samples = Render(c.description, c.name);
      clips_->emplace(c.name, std::move(c));
    }
  }
  static void TearDownTestSuite() {
    delete clips_;
    clips_ = nullptr;
  }
  // The pointers lead into clips_ and hold until TearDownTestSuite deletes it.
  static std::vector<const Clip*> Where(bool (*pick)(const std::string&)) {
    std::vector<const Clip*> out;
    for (const auto& [name, c] : *clips_)
      if (pick(name)) out.push_back(&c);
    return out;
  }
  static bool IsCry(const std::string& n) { return n.find("_cry_") != std::string::npos; }
  // The prefix must stand at the very start, so "shield_hit_" clips don't count as hits.
  static bool IsHit(const std::string& n) { return StartsWith(n, "hit_"); }
  static bool IsShieldHit(const std::string& n) { return StartsWith(n, "shield_hit_"); }
  static bool IsCombat(const std::string& n) {
    static const std::set<std::string> cues = {"jump", "land", "skill", "knock_out", "fight_gong"};
    return IsHit(n) || IsShieldHit(n) || StartsWith(n, "strike_whoosh_") || IsCry(n) ||
           StartsWith(n, "skill_") || cues.count(n);
  }
  static bool IsEffect(const std::string& n) { return n != "button_click"; }

  static std::map<std::string, Clip>* clips_;
};

std::map<std::string, Clip>* SoundGoalsTest::clips_ = nullptr;

TEST_F(SoundGoalsTest, CombatSoundsSurviveAPhoneSpeaker) {
  // Without this, a renamed or missing set of hits would drop out of the loop below unnoticed.
  ASSERT_FALSE(Where(IsHit).empty());
  for (const Clip* c : Where(IsCombat)) {
    EXPECT_LE(PhoneLossDb(c->samples), 6.0) << c->name << " loses its body through 400 Hz";
  }
}

TEST_F(SoundGoalsTest, EffectsAreLevelledWithinThreeDecibels) {
  std::string table;
  double lo = 1e9, hi = -1e9;
  for (const Clip* c : Where(IsEffect)) {
    const double l = LoudnessDb(c->samples);
    lo = std::min(lo, l), hi = std::max(hi, l);
    table += c->name + " " + std::to_string(l) + "\n";
  }
  EXPECT_LE(hi - lo, 6.0) << "every effect within 3 dB of the middle:\n" << table;
}

TEST_F(SoundGoalsTest, EverySpeciesHasThreeOrFourShortCriesAtDifferentPitches) {
  std::map<std::string, std::set<double>> pitches;  // species -> first layer's pitch per cry
  std::map<std::string, int> counts;
  for (const Clip* c : Where(IsCry)) {
    const std::string species = c->name.substr(0, c->name.find("_cry_"));
    const double seconds = c->samples.size() / kRate;
    EXPECT_GE(seconds, 0.3) << c->name;
    EXPECT_LE(seconds, 0.8) << c->name;
    ++counts[species];
    // A first layer with no frequency counts as 0, so two such cries of one species register as
    // the same pitch.
    pitches[species].insert(c->description["layers"][0].value("frequency", 0.0));
  }
  ASSERT_GE(counts.size(), 2u) << "each species of the roster has a voice";
  for (const auto& [species, n] : counts) {
    EXPECT_GE(n, 3) << species;
    EXPECT_LE(n, 4) << species;
    // The set drops repeats, so its size equals the number of cries only when every pitch differs.
    EXPECT_EQ(pitches[species].size(), static_cast<size_t>(n)) << species << ": same pitch twice";
  }
}

TEST_F(SoundGoalsTest, HitsAreOneFamilyApartFromBlocksAndFromTheKickDrum) {
  const auto hits = Where(IsHit), shields = Where(IsShieldHit);
  ASSERT_GE(hits.size(), 2u);
  // With no shield clips nearestShield would stay at 1e9 and the family comparison would pass
  // without testing anything.
  ASSERT_FALSE(shields.empty());
  double widestHitPair = 0, nearestShield = 1e9;
  for (size_t i = 0; i < hits.size(); ++i) {
    // Starting at i + 1 takes each pair once and never compares a clip with itself: four hits make
    // six pairs.
    for (size_t j = i + 1; j < hits.size(); ++j) {
      const double d = Distance(hits[i]->samples, hits[j]->samples);
      EXPECT_GT(d, 2.0) << hits[i]->name << " and " << hits[j]->name << " are one clip twice";
      widestHitPair = std::max(widestHitPair, d);
    }
    for (const Clip* s : shields)
      nearestShield = std::min(nearestShield, Distance(s->samples, hits[i]->samples));
  }
  EXPECT_LT(widestHitPair, nearestShield) << "a block must sound less like a hit than any two "
                                             "hits sound like each other";

  const json music = ReadJson(fs::path(CC_CONTENT_DIR) / "music/fight_loop.json");
  // Fight music without a kick leaves nothing more to compare; the checks above have already run.
  if (!music["instruments"].contains("kick")) return;
  // Wraps the instrument's layers as a sound description of their own, so the kick goes through
  // the same renderer and measures as the hits.
  const Samples kick = Render({{"layers", music["instruments"]["kick"]["layers"]}}, "kick");
  for (const Clip* h : hits) {
    // The nearest block sets the bar: if it lies 8 from its closest hit, the kick must be more
    // than 8 from every hit.
    EXPECT_GT(Distance(kick, h->samples), nearestShield)
        << h->name << " sounds like the fight music's kick drum";
  }
}

TEST_F(SoundGoalsTest, MusicLoopsStateTheirKeyAndTempo) {
  for (const auto& e : fs::directory_iterator(fs::path(CC_CONTENT_DIR) / "music")) {
    if (e.path().extension() != ".json") continue;
    const json d = ReadJson(e.path());
    // Only the presence of the two entries is checked, not their values.
    EXPECT_TRUE(d.contains("key")) << e.path().filename();
    EXPECT_TRUE(d.contains("tempo")) << e.path().filename();
  }
}

}  // namespace
}  // namespace cc
