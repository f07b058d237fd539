/*
 * Turns a JSON description into one channel of samples, either a single effect or a music loop.
 * The whole description is parsed and checked first; a mistake throws DescriptionError with the
 * path of the offending value, and Render returns it as an error text. RenderVoice then makes the
 * sound of one layer. An effect places its layers by offset, while music turns patterns into
 * events on a grid of steps and lets their tails wrap round the loop. Echo comes next, and Finish
 * removes any constant offset and sets the loudness last. Noise depends on seeds alone, so a
 * description repeats its own.
 */
#include "platform/audio/internal/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/number_text.h"

namespace cc {
namespace {

using json = nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = AudioSynth::kSampleRate;
constexpr size_t kMaxLayers = 64;
constexpr size_t kMaxTracks = 32;
constexpr int kMaxFilterStages = 4;
// Upper bound on voice-samples rendered for one description (voices x their length), so a
// hostile file cannot make loading take minutes.
constexpr double kRenderBudget = 3.0e8;

// Thrown inside the parser only; Render() turns it into Result::error.
struct DescriptionError {
  std::string message;
};

// Does not return, which lets ParseWave end on it without a value and lets callers use what they
// have just checked. The root path is empty and is shown as "/"; a nested one reads like
// "/layers/0/gain: must be a number".
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw DescriptionError{(path.empty() ? std::string("/") : path) + ": " + what};
}

std::string Join(const std::string& path, std::string_view key) {
  return path + "/" + std::string(key);
}

std::string Join(const std::string& path, size_t index) {
  return path + "/" + std::to_string(index);
}

// Unknown keys are errors: a misspelt "atack" would otherwise be ignored without a word.
void CheckKeys(const json& obj, const std::string& path,
               std::initializer_list<std::string_view> allowed) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      Fail(Join(path, it.key()), "unknown key");
    }
  }
}

const json& RequireObject(const json& v, const std::string& path) {
  if (!v.is_object()) Fail(path, "must be an object");
  return v;
}

// Both bounds are allowed values. The finite test has to come before the range test, because NaN
// compares false with both bounds and would pass it.
double ToNumber(const json& v, const std::string& path, double lo, double hi) {
  if (!v.is_number()) Fail(path, "must be a number");
  double d = v.get<double>();
  if (!std::isfinite(d)) Fail(path, "must be a finite number");
  if (d < lo || d > hi) {
    Fail(path,
         "must be within " + NumberText(lo) + " .. " + NumberText(hi) + ", got " + NumberText(d));
  }
  return d;
}

// The fallback is returned without a range check. Callers rely on this to mark an absent key with
// a value the file itself cannot give, such as -1 for a sweep time whose lowest allowed value is
// 0.001.
double Number(const json& obj, std::string_view key, const std::string& path, double fallback,
              double lo, double hi) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  return ToNumber(*it, Join(path, key), lo, hi);
}

std::optional<double> OptionalNumber(const json& obj, std::string_view key, const std::string& path,
                                     double lo, double hi) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  return ToNumber(*it, Join(path, key), lo, hi);
}

std::string String(const json& obj, std::string_view key, const std::string& path,
                   std::string_view fallback) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::string(fallback);
  if (!it->is_string()) Fail(Join(path, key), "must be a string");
  return it->get<std::string>();
}

// "A4", "C#3", "Bb2": semitone name and a single-digit octave. Returns the frequency in Hz.
std::optional<double> NoteFrequency(std::string_view name) {
  // A4 has semitone 9, so midi is 12 x 5 + 9 = 69 and the result 440 Hz. Bb2 gives 12 x 3 + 10 =
  // 46, about 116.5 Hz. Accidentals may cross the octave: Cb4 has semitone -1 and midi 59, the
  // same pitch as B3.
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (name.size() == 3) {
    if (name[1] == '#') {
      ++semitone;
    } else if (name[1] == 'b') {
      --semitone;
    } else {
      return std::nullopt;
    }
    i = 2;
  }
  char octave = name[i];
  if (octave < '0' || octave > '8') return std::nullopt;
  int midi = 12 * (octave - '0' + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// SplitMix64: tiny, seedable and the same on every platform (unlike std:: distributions).
class NoiseSource {
 public:
  explicit NoiseSource(uint64_t seed) : state_(seed) {}
  double Next() {  // uniform in [-1, 1)
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves 53 bits, as many as a double holds exactly. Multiplying by 2 / 2^53 maps
    // them to 0 up to but excluding 2, and subtracting 1 centres the range on zero.
    return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

 private:
  uint64_t state_;
};

// Folds two numbers into one seed. Calls are chained to take in more, as MixTrack does with track,
// event and layer, so voices with neighbouring indices do not share a noise sequence. The
// arguments are not interchangeable: swapping them gives another seed.
uint64_t MixSeed(uint64_t a, uint64_t b) {
  uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 29)) * 0xBF58476D1CE4E5B9ull;
  return z ^ (z >> 32);
}

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

// Times are in seconds and sustain is a level from 0 to 1. With the defaults a voice rises from
// zero and falls back to it over a short ramp, so it does not begin or end on a jump.
struct Envelope {
  double attack = 0.005;
  double decay = 0.05;
  double sustain = 1.0;
  double release = 0.05;
};

struct Layer {
  Wave wave = Wave::Sine;
  std::optional<double> frequency;  // fixed pitch; otherwise the note's (or 440 Hz) x ratio
  double ratio = 1.0;
  double detuneCents = 0.0;
  double offset = 0.0;
  std::optional<double> duration;  // gate length; a note's length when absent
  double gain = 1.0;
  double duty = 0.5;
  Envelope env;
  double sweepRatio = 1.0;
  std::optional<double> sweepTo;  // Hz; only with a fixed frequency
  double sweepTime = -1.0;        // < 0: the whole voice
  bool sweepExp = true;
  double vibratoRate = 0.0, vibratoDepth = 0.0;  // Hz, semitones
  double tremoloRate = 0.0, tremoloDepth = 0.0;  // Hz, 0..1
  FilterType filter = FilterType::None;
  // Negative values mean absent: without cutoffTo the cutoff stays where it is, and without
  // filterTime its sweep lasts the whole voice. A q of 0.7071 gives a single biquad its flattest
  // passband, with no peak at the cutoff.
  double cutoff = 1000.0, cutoffTo = -1.0, filterTime = -1.0, q = 0.7071;
  int filterStages = 1;  // identical biquads in series: "order" / 2
  double drive = 0.0;
};

struct Echo {
  double delay = 0.0;
  double feedback = 0.0;
  int taps = 0;
  // The default has no taps, so a description without an echo is off. A feedback of 0 switches it
  // off too, since its repeats would be silent.
  bool on() const { return taps > 0 && delay > 0 && feedback > 0; }
};

// A string is read as a note name and anything else must be a number in Hz. Names need no range
// check of their own: they run from Cb0, about 15 Hz, to B#8, about 8372 Hz, inside the limits set
// for numbers.
double FrequencyValue(const json& v, const std::string& path) {
  if (v.is_string()) {
    auto f = NoteFrequency(v.get<std::string>());
    if (!f) Fail(path, "'" + v.get<std::string>() + "' is not a note name such as A4 or C#3");
    return *f;
  }
  return ToNumber(v, path, 1.0, 20000.0);
}

Envelope ParseEnvelope(const json& v, const std::string& path) {
  RequireObject(v, path);
  CheckKeys(v, path, {"attack", "decay", "sustain", "release"});
  Envelope e;
  // The struct's own default is passed as the fallback, so an envelope that gives one key leaves
  // the other three as they were.
  e.attack = Number(v, "attack", path, e.attack, 0.0, 10.0);
  e.decay = Number(v, "decay", path, e.decay, 0.0, 10.0);
  e.sustain = Number(v, "sustain", path, e.sustain, 0.0, 1.0);
  e.release = Number(v, "release", path, e.release, 0.0, 10.0);
  return e;
}

Wave ParseWave(const json& layer, const std::string& path) {
  std::string w = String(layer, "wave", path, "sine");
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "saw") return Wave::Saw;
  if (w == "triangle") return Wave::Triangle;
  if (w == "noise") return Wave::Noise;
  Fail(Join(path, "wave"), "'" + w + "' is not one of sine, square, saw, triangle, noise");
}

Layer ParseLayer(const json& v, const std::string& path, bool durationRequired) {
  RequireObject(v, path);
  CheckKeys(v, path,
            {"wave", "frequency", "ratio", "detune", "offset", "duration", "gain", "duty",
             "envelope", "sweep", "vibrato", "tremolo", "filter", "drive"});
  Layer l;
  l.wave = ParseWave(v, path);
  if (auto it = v.find("frequency"); it != v.end()) {
    l.frequency = FrequencyValue(*it, Join(path, "frequency"));
  }
  l.ratio = Number(v, "ratio", path, 1.0, 0.01, 64.0);
  l.detuneCents = Number(v, "detune", path, 0.0, -1200.0, 1200.0);
  l.offset = Number(v, "offset", path, 0.0, 0.0, AudioSynth::kMaxSeconds);
  l.duration = OptionalNumber(v, "duration", path, 0.0, AudioSynth::kMaxSeconds);
  // An effect has no note to lend its layers a length, so there the key must be present.
  // Instruments pass false, and their layers follow the length of the note unless they set their
  // own.
  if (durationRequired && !l.duration) Fail(Join(path, "duration"), "is required");
  l.gain = Number(v, "gain", path, 1.0, 0.0, 16.0);
  l.duty = Number(v, "duty", path, 0.5, 0.01, 0.99);
  if (auto it = v.find("envelope"); it != v.end()) {
    l.env = ParseEnvelope(*it, Join(path, "envelope"));
  }
  if (auto it = v.find("sweep"); it != v.end()) {
    std::string p = Join(path, "sweep");
    RequireObject(*it, p);
    CheckKeys(*it, p, {"to", "ratio", "time", "curve"});
    // RenderVoice lets 'to' win over 'ratio', so a layer with both would have its ratio ignored
    // without a word.
    if (it->contains("to") && it->contains("ratio")) Fail(p, "give either 'to' or 'ratio'");
    if (it->contains("to")) {
      // RenderVoice divides the target by the layer's own frequency, which must therefore exist.
      // This is also why "frequency" is parsed before the sweep.
      if (!l.frequency) Fail(Join(p, "to"), "needs a fixed 'frequency' on the layer; use 'ratio'");
      l.sweepTo = FrequencyValue((*it)["to"], Join(p, "to"));
    }
    l.sweepRatio = Number(*it, "ratio", p, 1.0, 0.001, 1000.0);
    l.sweepTime = Number(*it, "time", p, -1.0, 0.001, AudioSynth::kMaxSeconds);
    std::string curve = String(*it, "curve", p, "exp");
    if (curve != "exp" && curve != "linear") Fail(Join(p, "curve"), "must be 'exp' or 'linear'");
    l.sweepExp = curve == "exp";
  }
  if (auto it = v.find("vibrato"); it != v.end()) {
    std::string p = Join(path, "vibrato");
    RequireObject(*it, p);
    CheckKeys(*it, p, {"rate", "depth"});
    // These fallbacks apply when the object is present but lacks a key, so an empty "vibrato"
    // object gives 5 Hz at 0.2 semitones. Without the object the depth stays 0 and the effect is
    // off. Tremolo below follows the same pattern.
    l.vibratoRate = Number(*it, "rate", p, 5.0, 0.0, 200.0);
    l.vibratoDepth = Number(*it, "depth", p, 0.2, 0.0, 24.0);
  }
  if (auto it = v.find("tremolo"); it != v.end()) {
    std::string p = Join(path, "tremolo");
    RequireObject(*it, p);
    CheckKeys(*it, p, {"rate", "depth"});
    l.tremoloRate = Number(*it, "rate", p, 8.0, 0.0, 500.0);
    l.tremoloDepth = Number(*it, "depth", p, 0.5, 0.0, 1.0);
  }
  if (auto it = v.find("filter"); it != v.end()) {
    std::string p = Join(path, "filter");
    RequireObject(*it, p);
    CheckKeys(*it, p, {"type", "cutoff", "to", "time", "q", "order"});
    // The empty fallback matches none of the names below, which makes "type" a required key of a
    // filter.
    std::string type = String(*it, "type", p, "");
    if (type == "lowpass") {
      l.filter = FilterType::LowPass;
    } else if (type == "highpass") {
      l.filter = FilterType::HighPass;
    } else if (type == "bandpass") {
      l.filter = FilterType::BandPass;
    } else {
      Fail(Join(p, "type"), "'" + type + "' is not one of lowpass, highpass, bandpass");
    }
    l.cutoff = Number(*it, "cutoff", p, 1000.0, 10.0, 20000.0);
    l.cutoffTo = Number(*it, "to", p, -1.0, 10.0, 20000.0);
    l.filterTime = Number(*it, "time", p, -1.0, 0.001, AudioSynth::kMaxSeconds);
    l.q = Number(*it, "q", p, 0.7071, 0.1, 30.0);
    // Steeper skirts: a band of noise that must not leak its hiss above the band.
    double order = Number(*it, "order", p, 2, 2, 2 * kMaxFilterStages);
    if (order != std::floor(order) || static_cast<int>(order) % 2 != 0)
      Fail(Join(p, "order"), "must be an even whole number (2, 4, 6 or 8)");
    // One biquad is a second-order filter, so order 6 becomes three stages. The check above has
    // already refused 5, which is odd, and 4.5, which is not whole; the upper limit of 8 keeps the
    // count within the filters array in RenderVoice.
    l.filterStages = static_cast<int>(order) / 2;
  }
  l.drive = Number(v, "drive", path, 0.0, 0.0, 100.0);
  return l;
}

std::vector<Layer> ParseLayers(const json& obj, const std::string& path, bool durationRequired) {
  auto it = obj.find("layers");
  std::string p = Join(path, "layers");
  if (it == obj.end()) Fail(p, "is required");
  if (!it->is_array() || it->empty()) Fail(p, "must be a non-empty array");
  if (it->size() > kMaxLayers) Fail(p, "has more than " + std::to_string(kMaxLayers) + " layers");
  std::vector<Layer> layers;
  for (size_t i = 0; i < it->size(); ++i) {
    // The index goes into the path, so an error in the third layer of an instrument "bass" is
    // reported under "/instruments/bass/layers/2".
    layers.push_back(ParseLayer((*it)[i], Join(p, i), durationRequired));
  }
  return layers;
}

Echo ParseEcho(const json& obj, const std::string& path) {
  Echo e;
  auto it = obj.find("echo");
  if (it == obj.end()) return e;
  std::string p = Join(path, "echo");
  RequireObject(*it, p);
  CheckKeys(*it, p, {"delay", "feedback", "taps"});
  e.delay = Number(*it, "delay", p, 0.2, 0.005, 4.0);
  e.feedback = Number(*it, "feedback", p, 0.35, 0.0, 0.95);
  // The cast drops a fraction: 3.7 taps become 3.
  e.taps = static_cast<int>(Number(*it, "taps", p, 4, 1, 16));
  return e;
}

// RBJ biquad; coefficients are recomputed every few samples while the cutoff sweeps.
class Biquad {
 public:
  void Set(FilterType type, double cutoff, double q) {
    // The cutoff is held below half the sample rate. There sin(w) would reach zero, and alpha with
    // it, and the filter would lose its damping.
    double f = std::clamp(cutoff, 10.0, kRate * 0.45);
    double w = 2.0 * kPi * f / kRate;
    double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    switch (type) {
      case FilterType::LowPass:
        b0_ = (1.0 - cw) / 2.0, b1_ = 1.0 - cw, b2_ = (1.0 - cw) / 2.0;
        break;
      case FilterType::HighPass:
        b0_ = (1.0 + cw) / 2.0, b1_ = -(1.0 + cw), b2_ = (1.0 + cw) / 2.0;
        break;
      case FilterType::BandPass:  // 0 dB peak gain
        b0_ = alpha, b1_ = 0.0, b2_ = -alpha;
        break;
      case FilterType::None:
        b0_ = a0, b1_ = 0.0, b2_ = 0.0;
        break;
    }
    b0_ /= a0, b1_ /= a0, b2_ /= a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  // Same response, own state: the later stages of a steeper filter.
  void CopyResponse(const Biquad& o) {
    b0_ = o.b0_, b1_ = o.b1_, b2_ = o.b2_, a1_ = o.a1_, a2_ = o.a2_;
  }
  // Transposed direct form II: two stored numbers carry the past. The order matters, since y uses
  // the old z1_ and the new z1_ needs the old z2_. Set leaves both alone, so a cutoff can sweep
  // through a sounding voice without restarting the filter.
  double Process(double x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// tanh to within 2e-7 over the range drive reaches, for a fraction of the library call; past
// |x| = 4.97 it is 1 to that precision anyway.
double SoftClip(double x) {
  // These limits are needed for more than speed: the fraction below has degree seven over degree
  // six, so for large x it would keep growing instead of levelling off at 1.
  if (x >= 4.97) return 1.0;
  if (x <= -4.97) return -1.0;
  const double x2 = x * x;
  return x * (135135.0 + x2 * (17325.0 + x2 * (378.0 + x2))) /
         (135135.0 + x2 * (62370.0 + x2 * (3150.0 + x2 * 28.0)));
}

// Correction that rounds off an upward jump of 2 at phase 0, to reduce aliasing; t is the phase
// and dt its step per sample. It is non-zero within one sample either side of the jump. At t = 0
// it returns -1, which turns a square's +1 into 0, the middle of the jump; at t = 1 - dt/2 it
// returns 0.25, so the wave starts to rise before the edge.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The envelope of one voice: attack, quadratic decay to the sustain level while the key is
// held, quadratic release after it. Reciprocals and the level at the release are worked out
// once, since most of a struck sound's samples lie in its release.
class EnvelopeShape {
 public:
  // A stage of zero length gets a reciprocal of 0 instead of a division by zero. That value goes
  // unused, because Held skips an empty attack or decay and Level returns 0 after the gate when
  // there is no release.
  EnvelopeShape(const Envelope& e, double gate)
      : e_(e),
        gate_(gate),
        invAttack_(e.attack > 0.0 ? 1.0 / e.attack : 0.0),
        invDecay_(e.decay > 0.0 ? 1.0 / e.decay : 0.0),
        invRelease_(e.release > 0.0 ? 1.0 / e.release : 0.0),
        atRelease_(Held(gate)) {}

  // Release starts from the level reached at the gate, so a short note does not jump. With attack
  // 0.1, decay 0.2, sustain 0.5 and gate 0.2, the decay is half done and the level is 0.5 + 0.5 x
  // 0.25 = 0.625. Halfway through the release it is 0.625 x 0.25, about 0.156.
  double Level(double t) const {
    if (t < gate_) return Held(t);
    if (e_.release <= 0.0) return 0.0;
    const double x = 1.0 - (t - gate_) * invRelease_;
    return x <= 0.0 ? 0.0 : atRelease_ * x * x;
  }

 private:
  double Held(double u) const {
    if (u < e_.attack) return u * invAttack_;
    u -= e_.attack;
    if (u < e_.decay) {
      const double x = 1.0 - u * invDecay_;
      return e_.sustain + (1.0 - e_.sustain) * x * x;
    }
    return e_.sustain;
  }

  Envelope e_;
  // atRelease_ has to stay behind the reciprocals: members are initialised in the order they are
  // declared, and its initialiser calls Held, which reads invAttack_ and invDecay_.
  double gate_, invAttack_, invDecay_, invRelease_, atRelease_;
};

// Length of a voice with its release, which follows the gate. The layer's own duration wins over
// the gate. MixTrack sizes its buffers with this, so it must agree with the length RenderVoice
// works out, or the tail would be cut.
double VoiceSeconds(const Layer& l, double gate) {
  return l.duration.value_or(gate) + l.env.release;
}

// Adds one layer sounding from `start` into `out`. With `wrap`, samples past the end continue
// at the start (music loops); otherwise they are dropped.
void RenderVoice(const Layer& l, double noteFreq, double gateIfNoDuration, double velocity,
                 uint64_t seed, int64_t start, bool wrap, std::vector<float>& out) {
  const double gate = l.duration.value_or(gateIfNoDuration);
  const double seconds = gate + l.env.release;
  const int64_t count = static_cast<int64_t>(std::ceil(seconds * kRate));
  const int64_t size = static_cast<int64_t>(out.size());
  if (size == 0 || count <= 0) return;

  // A fixed frequency wins over the note, so such a layer sounds the same whatever is played.
  // Effects and hits pass 0 as the note and get 440 Hz. Ratio and detune multiply the result: a
  // 220 Hz note at ratio 2 and 1200 cents sounds at 880 Hz.
  double base = l.frequency.value_or(noteFreq > 0.0 ? noteFreq : 440.0) * l.ratio *
                std::pow(2.0, l.detuneCents / 1200.0);
  double sweepRatio = l.sweepTo ? *l.sweepTo / *l.frequency : l.sweepRatio;
  double sweepTime = l.sweepTime > 0.0 ? l.sweepTime : seconds;
  double filterTime = l.filterTime > 0.0 ? l.filterTime : seconds;
  double cutoffRatio = l.cutoffTo > 0.0 ? l.cutoffTo / l.cutoff : 1.0;
  // Scales a full-level input back to 1 after clipping, so more drive changes the tone without
  // lowering or raising the voice's top level.
  double driveNorm = l.drive > 0.0 ? 1.0 / SoftClip(l.drive) : 1.0;
  double amp = l.gain * velocity;

  NoiseSource noise(seed);
  const EnvelopeShape envelope(l.env, gate);
  Biquad filters[kMaxFilterStages];
  // The coefficients are worked out once for the first stage and copied to the others, which saves
  // the sin and cos per stage. Each stage keeps its own stored past.
  auto setFilters = [&](double cutoff) {
    filters[0].Set(l.filter, cutoff, l.q);
    for (int k = 1; k < l.filterStages; ++k) filters[k].CopyResponse(filters[0]);
  };
  if (l.filter != FilterType::None) setFilters(l.cutoff);
  double phase = 0.0, held = noise.Next();

  // Pitch, cutoff and tremolo move slowly next to the audio, so they are updated at a control
  // rate of one in kControlStep samples; that keeps pow/sin out of the per-sample path.
  constexpr int kControlStep = 16;
  double dt = 0.0, tremolo = 1.0;
  double sine = 0.0, cosine = 1.0, turnSin = 0.0, turnCos = 1.0;
  for (int64_t i = 0; i < count; ++i) {
    int64_t at = start + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    double t = i * (1.0 / kRate);
    if (i % kControlStep == 0) {
      double f = base;
      if (sweepRatio != 1.0) {
        double x = std::min(t / sweepTime, 1.0);
        // From 800 Hz to 200 Hz the ratio is 0.25. Halfway, the exponential curve gives 800 x
        // 0.25^0.5 = 400 Hz, equal musical intervals in equal times, while the linear one gives
        // 800 x 0.625 = 500 Hz. Once the time is up x stays at 1 and the pitch holds its target.
        f *= l.sweepExp ? std::pow(sweepRatio, x) : 1.0 + (sweepRatio - 1.0) * x;
      }
      if (l.vibratoDepth > 0.0) {
        // Depth is in semitones to either side: at 12 the factor swings between 0.5 and 2, an
        // octave down and an octave up.
        f *= std::exp2(l.vibratoDepth / 12.0 * std::sin(2.0 * kPi * l.vibratoRate * t));
      }
      dt = std::clamp(f, 1.0, 20000.0) / kRate;
      if (l.wave == Wave::Sine) {
        // The pitch holds until the next control step, so the sine turns by a fixed angle each
        // sample: one sincos per step instead of one sin per sample.
        sine = std::sin(2.0 * kPi * phase), cosine = std::cos(2.0 * kPi * phase);
        turnSin = std::sin(2.0 * kPi * dt), turnCos = std::cos(2.0 * kPi * dt);
      }
      // Once a sweep is over its cutoff stays; the filter need not be recomputed.
      if (l.filter != FilterType::None && cutoffRatio != 1.0 &&
          t < filterTime + kControlStep / kRate) {
        // The condition stays true for one control step past filterTime. In that step min() yields
        // 1 and the cutoff lands on its target instead of stopping just short of it.
        setFilters(l.cutoff * std::pow(cutoffRatio, std::min(t / filterTime, 1.0)));
      }
      if (l.tremoloDepth > 0.0) {
        // Tremolo only lowers the level: it moves between 1 - depth and 1, so it cannot push a
        // voice above its gain.
        tremolo = 1.0 - l.tremoloDepth * (0.5 + 0.5 * std::sin(2.0 * kPi * l.tremoloRate * t));
      }
    }

    double s = 0.0;
    switch (l.wave) {
      case Wave::Sine: {
        s = sine;
        // The sine and cosine of a sum of angles. The new sine is kept aside, because the cosine
        // on the next line still needs the old one.
        const double next = sine * turnCos + cosine * turnSin;
        cosine = cosine * turnCos - sine * turnSin;
        sine = next;
        break;
      }
      case Wave::Square: {
        // Phase measured from the falling edge, so the same correction can serve both edges. With
        // duty 0.25 and phase 0.3 this is 1.05, wrapped to 0.05: just past the edge. That jump
        // goes down, hence the minus sign on its correction.
        double falling = phase + 1.0 - l.duty;
        if (falling >= 1.0) falling -= 1.0;
        s = (phase < l.duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(falling, dt);
        break;
      }
      case Wave::Saw:
        // The ramp climbs from -1 to 1 and drops by 2 as the phase wraps; the drop goes down, so
        // the correction is subtracted.
        s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::Triangle:
        // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has corners but no jumps, so it
        // goes without PolyBlep.
        s = 1.0 - 4.0 * std::abs(phase - 0.5);
        break;
      case Wave::Noise:
        // With a fixed frequency the noise is held between steps: a grainier, pitched hiss.
        s = l.frequency ? held : noise.Next();
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= 1.0;
      // A new held value once per cycle: a noise layer fixed at 1000 Hz changes its value about
      // 1000 times a second.
      if (l.wave == Wave::Noise) held = noise.Next();
    }

    // Drive comes before the filter, so the filter also shapes the harmonics that clipping adds.
    // Both come before the envelope, so a fading voice gets quieter without its distortion
    // thinning out.
    if (l.drive > 0.0) s = SoftClip(l.drive * s) * driveNorm;
    if (l.filter != FilterType::None)
      for (int k = 0; k < l.filterStages; ++k) s = filters[k].Process(s);
    double level = envelope.Level(t) * tremolo;
    out[at] += static_cast<float>(s * level * amp);
  }
}

// Feed-forward repeats (gain feedback^k at k x delay), which a loop can also wrap exactly.
void ApplyEcho(const Echo& e, bool wrap, std::vector<float>& buf) {
  if (!e.on() || buf.empty()) return;
  // Repeats are read from this copy. Adding from buf itself would feed earlier repeats into later
  // ones, and a loop reading its own output would gain extra echoes. With feedback 0.5 and three
  // taps the gains are 0.5, 0.25 and 0.125.
  const std::vector<float> dry = buf;
  const int64_t size = static_cast<int64_t>(buf.size());
  double gain = 1.0;
  for (int k = 1; k <= e.taps; ++k) {
    gain *= e.feedback;
    int64_t shift = static_cast<int64_t>(std::llround(k * e.delay * kRate));
    // Later taps lie further out still, so the loop can end here.
    if (!wrap && shift >= size) break;
    for (int64_t i = 0; i < size; ++i) {
      int64_t from = i - shift;
      if (from < 0) {
        if (!wrap) continue;
        // The remainder of a negative number is negative or zero in C++, hence the added size and
        // the second remainder. With size 100, -250 gives -50 and then 50; -200 gives 0, then 100,
        // which the second remainder brings back to 0.
        from = ((from % size) + size) % size;
      }
      buf[i] += static_cast<float>(gain * dry[from]);
    }
  }
}

struct Master {
  double gain = 1.0;
  std::optional<double> peak;
  uint64_t seed = 1;
};

Master ParseMaster(const json& d) {
  Master m;
  m.gain = Number(d, "gain", "", 1.0, 0.0, 16.0);
  m.peak = OptionalNumber(d, "peak", "", 0.01, 1.0);
  // The upper limit is the largest 32-bit number, which a double holds exactly; a fraction is
  // dropped.
  m.seed = static_cast<uint64_t>(Number(d, "seed", "", 1.0, 0.0, 4294967295.0));
  return m;
}

// Last step for both kinds of clip. The peak is measured after the offset is removed and the end
// is faded, since both change it, and the final clamp keeps samples within -1 to 1 even when
// "gain" alone sets the level.
void Finish(const Master& m, bool music, std::vector<float>& buf) {
  if (buf.empty()) return;
  if (music) {
    // A loop has no start or end for a DC filter to settle at, so take the mean out exactly.
    double sum = 0.0;
    for (float s : buf) sum += s;
    float mean = static_cast<float>(sum / buf.size());
    for (float& s : buf) s -= mean;
  } else {
    // One-pole DC blocker (corner about 20 Hz); distortion can leave an offset behind.
    double prevIn = 0.0, prevOut = 0.0;
    for (float& s : buf) {
      double y = s - prevIn + 0.9972 * prevOut;
      prevIn = s;
      prevOut = y;
      s = static_cast<float>(y);
    }
    // A clip cut short by its "duration" must not end on a click.
    size_t fade = std::min<size_t>(buf.size(), kRate * 0.003);
    // Counts back from the end: i = 0 is the final sample, which becomes 0, and the factor grows
    // towards 1 over the last 3 ms.
    for (size_t i = 0; i < fade; ++i) {
      buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }
  double peak = 0.0;
  for (float s : buf) peak = std::max(peak, std::abs(static_cast<double>(s)));
  double scale = m.gain;
  // A given peak replaces the gain instead of adding to it: a loudest sample of 0.5 and a peak of
  // 0.8 give a scale of 1.6. A silent buffer keeps the gain, which avoids a division by zero.
  if (m.peak && peak > 0.0) scale = *m.peak / peak;
  for (float& s : buf) s = std::clamp(static_cast<float>(s * scale), -1.0f, 1.0f);
}

void CheckLength(double seconds, const std::string& path) {
  if (seconds > AudioSynth::kMaxSeconds) {
    Fail(path, "the clip would last " + NumberText(seconds) + " s, more than " +
                   NumberText(AudioSynth::kMaxSeconds));
  }
}

// Called before any sample is rendered. The total is a double, so a huge sum exceeds the budget
// instead of wrapping round.
void CheckBudget(double voiceSamples, const std::string& path) {
  if (voiceSamples > kRenderBudget) Fail(path, "too many or too long voices to render");
}

AudioSynth::Result RenderEffect(const json& d) {
  CheckKeys(d, "", {"layers", "duration", "gain", "peak", "seed", "echo"});
  Master master = ParseMaster(d);
  std::vector<Layer> layers = ParseLayers(d, "", true);
  Echo echo = ParseEcho(d, "");

  // The clip ends with its last voice. A layer of 0.5 s at offset 0.2 with release 0.05 ends at
  // 0.75 s; an echo of four taps 0.2 s apart extends that to 1.55 s. The work leaves out offsets,
  // as the silence before a layer costs no rendering.
  double natural = 0.0, work = 0.0;
  for (const Layer& l : layers) {
    natural = std::max(natural, l.offset + VoiceSeconds(l, 0.0));
    work += VoiceSeconds(l, 0.0) * kRate;
  }
  if (echo.on()) natural += echo.taps * echo.delay;
  double seconds = natural;
  // A given duration replaces the natural length: a shorter one cuts voices and echoes off, a
  // longer one leaves silence at the end.
  if (d.contains("duration"))
    seconds = Number(d, "duration", "", 0.0, 0.001, AudioSynth::kMaxSeconds);
  CheckLength(seconds, "/duration");
  CheckBudget(work, "/layers");

  AudioSynth::Result r;
  r.samples.assign(static_cast<size_t>(std::ceil(seconds * kRate)), 0.0f);
  for (size_t i = 0; i < layers.size(); ++i) {
    int64_t start = static_cast<int64_t>(std::llround(layers[i].offset * kRate));
    // The layer's index is part of its seed, so two noise layers in one effect differ, and moving
    // a layer within the list changes its noise.
    RenderVoice(layers[i], 0.0, 0.0, 1.0, MixSeed(master.seed, i), start, false, r.samples);
  }
  ApplyEcho(echo, false, r.samples);
  Finish(master, false, r.samples);
  return r;
}

struct Instrument {
  std::vector<Layer> layers;
  double gain = 1.0;
};

// One grid position of a pattern. Hold lengthens the note before it, Hit plays without a pitch,
// and Notes may carry several frequencies that sound together as a chord.
struct Step {
  enum Kind { Rest, Hold, Hit, Notes } kind = Rest;
  bool accent = false;
  std::vector<double> freqs;  // Notes only
};

std::vector<Step> ParsePattern(const json& v, const std::string& path) {
  if (!v.is_string()) Fail(path, "must be a string of steps");
  std::istringstream in(v.get<std::string>());
  std::vector<Step> steps;
  std::string token;
  while (in >> token) {
    if (token == "|") continue;  // bar lines are for the reader
    Step s;
    std::string body = token;
    // A lone "!" keeps its character, so it falls through to the note parser and is reported
    // instead of becoming an empty step.
    if (body.size() > 1 && body.back() == '!') {
      s.accent = true;
      body.pop_back();
    }
    if (body == ".") {
      s.kind = Step::Rest;
    } else if (body == "-") {
      s.kind = Step::Hold;
    } else if (body == "x" || body == "X") {
      s.kind = Step::Hit;
      s.accent = s.accent || body == "X";
    } else {
      s.kind = Step::Notes;
      size_t from = 0;
      // The test includes the end of the string on purpose: after "C4+" the search starts there,
      // finds an empty name and fails, so a trailing plus is not silently accepted.
      while (from <= body.size()) {
        size_t plus = body.find('+', from);
        std::string name =
            body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        auto f = NoteFrequency(name);
        if (!f) {
          Fail(path,
               "step " + std::to_string(steps.size()) + " '" + token +
                   "' is not '.', '-', 'x', 'X' or notes such as C4, F#3+A3 (with '!' to accent)");
        }
        s.freqs.push_back(*f);
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
    }
    steps.push_back(std::move(s));
  }
  if (steps.empty()) Fail(path, "has no steps");
  return steps;
}

// The key is for whoever writes the next part; it does not change a sample.
void CheckMusicKey(const json& d) {
  if (!d.contains("key")) return;
  std::string key = String(d, "key", "", "");
  size_t space = key.find(' ');
  // Adding an octave lets NoteFrequency check the tonic: "Bb" becomes "Bb4". A key without a space
  // leaves the mode empty and is refused below.
  std::string tonic = key.substr(0, space),
              mode = space == std::string::npos ? "" : key.substr(space + 1);
  if (!NoteFrequency(tonic + "4") || (mode != "major" && mode != "minor"))
    Fail("/key", "'" + key + "' is not a key such as \"A minor\" or \"Bb major\"");
}

// The loop's length and its grid of steps.
struct Timing {
  double seconds = 0;
  double stepSeconds = 0;
  int64_t totalSteps = 0;
};

Timing ParseTiming(const json& d) {
  if (!d.contains("loopBeats")) Fail("/loopBeats", "is required");
  double tempo = Number(d, "tempo", "", 120.0, 20.0, 400.0);
  int stepsPerBeat = static_cast<int>(Number(d, "stepsPerBeat", "", 4, 1, 16));
  double loopBeats = Number(d, "loopBeats", "", 0.0, 1.0, 4096.0);
  // At tempo 120 with 4 steps per beat, 16 beats last 16 x 60 / 120 = 8 s, a step lasts 0.125 s
  // and the loop has 64 steps.
  Timing t;
  t.seconds = loopBeats * 60.0 / tempo;
  CheckLength(t.seconds, "/loopBeats");
  t.stepSeconds = 60.0 / tempo / stepsPerBeat;
  t.totalSteps = static_cast<int64_t>(std::llround(loopBeats * stepsPerBeat));
  return t;
}

using Instruments = std::map<std::string, Instrument>;
using Patterns = std::map<std::string, std::vector<Step>>;

Instruments ParseInstruments(const json& d) {
  Instruments instruments;
  auto it = d.find("instruments");
  if (it == d.end()) Fail("/instruments", "is required");
  RequireObject(*it, "/instruments");
  for (auto in = it->begin(); in != it->end(); ++in) {
    std::string p = Join("/instruments", in.key());
    RequireObject(in.value(), p);
    CheckKeys(in.value(), p, {"layers", "gain"});
    Instrument inst;
    inst.layers = ParseLayers(in.value(), p, false);
    inst.gain = Number(in.value(), "gain", p, 1.0, 0.0, 16.0);
    instruments.emplace(in.key(), std::move(inst));
  }
  return instruments;
}

Patterns ParsePatterns(const json& d) {
  Patterns patterns;
  auto it = d.find("patterns");
  if (it == d.end()) Fail("/patterns", "is required");
  RequireObject(*it, "/patterns");
  for (auto pt = it->begin(); pt != it->end(); ++pt) {
    patterns.emplace(pt.key(), ParsePattern(pt.value(), Join("/patterns", pt.key())));
  }
  return patterns;
}

// A note or hit of a track: where it starts on the grid and how many steps it holds.
struct Event {
  int64_t step;
  int steps;
  const Step* what;
};

struct Track {
  // Borrowed from the instrument map. RenderMusic keeps that map and the patterns alive and
  // unchanged until the last track is mixed.
  const Instrument* instrument;
  double gain, velocity, transpose;
  Echo echo;
  std::vector<Event> events;
};

// The sequence repeats until the loop is full; a hold extends the note before it, even across
// a pattern boundary.
std::vector<Event> Schedule(const std::vector<const std::vector<Step>*>& order,
                            int64_t totalSteps) {
  std::vector<Event> events;
  int64_t step = 0;
  // The loop ends because each round moves step on: ParseTrack refuses an empty sequence and
  // ParsePattern an empty pattern. With "C4 - . x" and six steps, C4 sounds at 0 for two steps,
  // the hit at 3 for one, and C4 again at 4 for two.
  for (size_t si = 0; step < totalSteps; si = (si + 1) % order.size()) {
    for (const Step& s : *order[si]) {
      if (step >= totalSteps) break;
      if (s.kind == Step::Hold) {
        // The hold counts when the last event reaches right up to this step. After a rest, or at
        // the very start, it has nothing to extend and passes as silence.
        if (!events.empty() && events.back().step + events.back().steps == step) {
          ++events.back().steps;
        }
      } else if (s.kind != Step::Rest) {
        events.push_back({step, 1, &s});
      }
      ++step;
    }
  }
  return events;
}

Track ParseTrack(const json& tj, const std::string& p, const Instruments& instruments,
                 const Patterns& patterns, int64_t totalSteps) {
  RequireObject(tj, p);
  CheckKeys(tj, p, {"instrument", "sequence", "gain", "velocity", "transpose", "echo"});
  Track t;
  std::string name = String(tj, "instrument", p, "");
  auto inst = instruments.find(name);
  if (inst == instruments.end()) Fail(Join(p, "instrument"), "no instrument named '" + name + "'");
  t.instrument = &inst->second;
  t.gain = Number(tj, "gain", p, 1.0, 0.0, 16.0);
  t.velocity = Number(tj, "velocity", p, 0.75, 0.0, 1.0);
  t.transpose = Number(tj, "transpose", p, 0.0, -48.0, 48.0);
  t.echo = ParseEcho(tj, p);
  auto seq = tj.find("sequence");
  std::string sp = Join(p, "sequence");
  if (seq == tj.end()) Fail(sp, "is required");
  if (!seq->is_array() || seq->empty()) Fail(sp, "must be a non-empty array of pattern names");
  std::vector<const std::vector<Step>*> order;
  for (size_t si = 0; si < seq->size(); ++si) {
    const json& e = (*seq)[si];
    if (!e.is_string()) Fail(Join(sp, si), "must be a pattern name");
    auto pt = patterns.find(e.get<std::string>());
    if (pt == patterns.end()) Fail(Join(sp, si), "no pattern named '" + e.get<std::string>() + "'");
    order.push_back(&pt->second);
  }
  t.events = Schedule(order, totalSteps);
  return t;
}

// Adds the voice-samples the track will render to `work` (for the render budget).
void AddWork(const Track& t, double stepSeconds, double& work) {
  for (const Event& e : t.events) {
    // A chord of three on an instrument with two layers counts as six voices. Repeats are counted
    // in full although MixTrack reuses them, so the total is an upper bound on the rendering.
    double voices = e.what->kind == Step::Notes ? static_cast<double>(e.what->freqs.size()) : 1.0;
    for (const Layer& l : t.instrument->layers) {
      work += voices * VoiceSeconds(l, e.steps * stepSeconds) * kRate;
    }
  }
}

std::vector<Track> ParseTracks(const json& d, const Instruments& instruments,
                               const Patterns& patterns, const Timing& timing) {
  auto tracksIt = d.find("tracks");
  if (tracksIt == d.end()) Fail("/tracks", "is required");
  if (!tracksIt->is_array() || tracksIt->empty()) Fail("/tracks", "must be a non-empty array");
  if (tracksIt->size() > kMaxTracks) Fail("/tracks", "has more than " + std::to_string(kMaxTracks));
  std::vector<Track> tracks;
  double work = 0.0;
  for (size_t ti = 0; ti < tracksIt->size(); ++ti) {
    tracks.push_back(
        ParseTrack((*tracksIt)[ti], Join("/tracks", ti), instruments, patterns, timing.totalSteps));
    AddWork(tracks.back(), timing.stepSeconds, work);
  }
  CheckBudget(work, "/tracks");
  return tracks;
}

// Renders track `ti` into `trackBuf` (one loop long, zeroed), wrapping what rings past the end
// round to the start.
void MixTrack(const Track& t, size_t ti, uint64_t seed, double stepSeconds,
              std::vector<float>& trackBuf) {
  const int64_t loopSize = static_cast<int64_t>(trackBuf.size());
  // A loop repeats the same few notes and hits many times; each distinct voice is rendered
  // once and then added wherever it sounds.
  using VoiceKey = std::tuple<size_t, double, int, bool>;  // layer, pitch, steps, accent
  std::map<VoiceKey, std::vector<float>> voices;
  // One factor for the whole track, so the cache key can hold the pitch before transposing: 12
  // semitones double the frequency. A hit's 0 stays 0 and still selects the default pitch.
  double shift = std::pow(2.0, t.transpose / 12.0);
  for (size_t ei = 0; ei < t.events.size(); ++ei) {
    const Event& e = t.events[ei];
    // An accent replaces the track's velocity with full velocity. The accent flag in the key
    // therefore covers velocity as well.
    double velocity = e.what->accent ? 1.0 : t.velocity;
    double gate = e.steps * stepSeconds;
    std::vector<double> freqs =
        e.what->kind == Step::Notes ? e.what->freqs : std::vector<double>{0.0};
    for (size_t li = 0; li < t.instrument->layers.size(); ++li) {
      const Layer& l = t.instrument->layers[li];
      // The layer's offset is counted here, so the cached voice itself is rendered from 0 and can
      // be added at any start.
      int64_t start = static_cast<int64_t>(std::llround((e.step * stepSeconds + l.offset) * kRate));
      for (size_t fi = 0; fi < freqs.size(); ++fi) {
        auto [it, fresh] = voices.try_emplace(VoiceKey{li, freqs[fi], e.steps, e.what->accent});
        std::vector<float>& voice = it->second;
        if (fresh) {
          voice.assign(static_cast<size_t>(std::ceil(VoiceSeconds(l, gate) * kRate)), 0.0f);
          // The seed includes the event that rendered the voice first; later repeats reuse that
          // buffer and so have the same noise. Layer and note index keep the parts of a chord
          // apart.
          uint64_t voiceSeed = MixSeed(MixSeed(MixSeed(seed, ti), ei), li * 16 + fi);
          RenderVoice(l, freqs[fi] * shift, gate, velocity * t.instrument->gain, voiceSeed, 0,
                      false, voice);
        }
        // An offset can put the start beyond the loop. With a loop of 1000 samples, a start of
        // 1250 becomes 250, and a voice of 900 fills 250 to 999 and then 0 to 149. The length
        // cannot be 0, because at least one beat at no more than tempo 400 lasts 0.15 s.
        int64_t at = start % loopSize;
        for (float v : voice) {
          trackBuf[at] += v;
          if (++at == loopSize) at = 0;
        }
      }
    }
  }
  // The echo runs over the finished track with wrapping, so repeats of the last notes are heard at
  // the start of the loop.
  ApplyEcho(t.echo, true, trackBuf);
}

AudioSynth::Result RenderMusic(const json& d) {
  CheckKeys(d, "",
            {"tempo", "stepsPerBeat", "loopBeats", "instruments", "patterns", "tracks", "gain",
             "peak", "seed", "key"});
  Master master = ParseMaster(d);
  CheckMusicKey(d);
  const Timing timing = ParseTiming(d);
  const Instruments instruments = ParseInstruments(d);
  const Patterns patterns = ParsePatterns(d);
  const std::vector<Track> tracks = ParseTracks(d, instruments, patterns, timing);

  AudioSynth::Result r;
  r.isMusic = true;
  r.samples.assign(static_cast<size_t>(std::llround(timing.seconds * kRate)), 0.0f);
  std::vector<float> trackBuf(r.samples.size());
  for (size_t ti = 0; ti < tracks.size(); ++ti) {
    // The buffer is shared by the tracks, and MixTrack adds to what it finds, so it must be
    // cleared before each one. The track's gain is applied after its echo and scales both.
    std::fill(trackBuf.begin(), trackBuf.end(), 0.0f);
    MixTrack(tracks[ti], ti, master.seed, timing.stepSeconds, trackBuf);
    for (size_t i = 0; i < trackBuf.size(); ++i)
      r.samples[i] += static_cast<float>(trackBuf[i] * tracks[ti].gain);
  }
  Finish(master, true, r.samples);
  return r;
}

}  // namespace

AudioSynth::Result AudioSynth::Render(const nlohmann::json& description) {
  try {
    if (!description.is_object()) Fail("", "a sound description must be a JSON object");
    // Either key selects music, so a file with tracks but no loop length is told that "loopBeats"
    // is missing, not that "tracks" is unknown.
    if (description.contains("tempo") || description.contains("tracks"))
      return RenderMusic(description);
    return RenderEffect(description);
  } catch (const DescriptionError& e) {
    Result r;
    r.error = e.message;
    return r;
  } catch (const std::exception& e) {  // a json type error we did not foresee: still no crash
    Result r;
    r.error = std::string("/: ") + e.what();
    return r;
  }
}

AudioSynth::Result AudioSynth::RenderText(std::string_view text) {
  json d;
  try {
    d = json::parse(text);
  } catch (const json::parse_error& e) {
    Result r;
    r.error = "/: not valid JSON at byte " + std::to_string(e.byte);
    return r;
  }
  return Render(d);
}

std::vector<int16_t> AudioSynth::ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Values that are not finite become silence, since they have no integer to round to. The scale
    // is the same on both sides: 1 gives 32767 and -1 gives -32767, so -32768 does not occur.
    float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
    out[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
  }
  return out;
}

}  // namespace cc
