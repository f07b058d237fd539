#include "platform/audio/audio_mixer.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"

namespace cc {
namespace {

// A ramp 0, 1/n, 2/n, ... makes the read position visible in the mixed samples.
AudioClip Ramp(int frames, int rate = AudioMixer::kOutputRate) {
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / frames;
  return AudioClip("ramp", std::move(s), rate);
}

class AudioMixerTest : public ::testing::Test {
 protected:
  std::vector<float> Mix(int frames) {
    std::vector<float> out(frames);
    mixer.Mix(out.data(), frames);
    return out;
  }
  AudioMixer mixer;
  ObjectId owner{1, 1};
};

TEST_F(AudioMixerTest, PitchAndClipRateSetTheReadStep) {
  struct Case {
    float pitch;
    int clipRate;
    float expectedAt10;  // ramp value read at output frame 10
  } cases[] = {{1, 44100, 10}, {2, 44100, 20}, {0.5f, 44100, 5}, {1, 22050, 5}};
  for (const Case& c : cases) {
    AudioClip clip = Ramp(1000, c.clipRate);
    mixer.PlayMain(owner, &clip, {1, c.pitch, false});
    auto out = Mix(11);
    EXPECT_NEAR(out[10] * 1000, c.expectedAt10, 1e-2) << c.pitch << " " << c.clipRate;
    mixer.StopAll(owner);
    Mix(512);
  }
}

TEST_F(AudioMixerTest, NegativePitchPlaysBackwardsFromTheEnd) {
  AudioClip clip = Ramp(1000);
  mixer.PlayMain(owner, &clip, {1, -1, false});
  auto out = Mix(1010);
  EXPECT_LT(out[0], 0.1f) << "opening mid-wave, it fades in rather than click";
  EXPECT_NEAR(out[300], 0.699f, 1e-4);
  EXPECT_NEAR(out[309], 0.690f, 1e-4);
  EXPECT_EQ(out[1005], 0.0f) << "ends at the start";
  EXPECT_FALSE(mixer.IsMainPlaying(owner));
}

// A clip still being made on a worker: its voice waits at the start, counts as playing, and
// sounds from the clip's first sample once filled; a failed one ends.
TEST_F(AudioMixerTest, VoicesOfAPendingClipWaitForItsSamples) {
  struct Case {
    const char* name;
    float pitch;
    bool fails;
  } cases[] = {{"forwards", 1, false}, {"backwards", -1, false}, {"failed", 1, true}};
  const AudioClip ramp = Ramp(1000);
  for (const Case& c : cases) {
    auto clip = AudioClip::Pending("pending", AudioMixer::kOutputRate);
    ASSERT_TRUE(clip->pending());
    mixer.PlayMain(owner, clip.get(), {1, c.pitch, false});
    EXPECT_EQ(Mix(300), std::vector<float>(300, 0.0f)) << c.name;
    EXPECT_TRUE(mixer.IsMainPlaying(owner)) << c.name << ": waiting is playing";
    mixer.Fill(*clip, c.fails ? std::vector<float>{} : ramp.samples());
    EXPECT_FALSE(clip->pending());
    auto out = Mix(11);
    EXPECT_EQ(mixer.IsMainPlaying(owner), !c.fails) << c.name;
    // Read from its first frame forwards, or from its last backwards (fading in, mid-wave).
    if (c.fails) {
      EXPECT_EQ(out[10], 0.0f);
    } else if (c.pitch > 0) {
      EXPECT_NEAR(out[10] * 1000, 10, 1e-2) << c.name;
    } else {
      EXPECT_LT(out[0], 0.1f) << c.name;
      EXPECT_GT(out[10], 0.0f) << c.name;
    }
    mixer.StopAll(owner);
    Mix(512);
  }
}

TEST_F(AudioMixerTest, LoopWrapsWithoutEnding) {
  AudioClip clip = Ramp(100);
  mixer.PlayMain(owner, &clip, {1, 1, true});
  auto out = Mix(250);
  EXPECT_NEAR(out[205], 0.05f, 1e-4);
  EXPECT_TRUE(mixer.IsMainPlaying(owner));
  mixer.SetParams(owner, {1, 1, false});  // turning loop off lets it run out
  Mix(100);
  EXPECT_FALSE(mixer.IsMainPlaying(owner));
}

TEST_F(AudioMixerTest, OneShotScaleAndSourceVolumeMultiply) {
  std::vector<float> ones(1000, 1.0f);
  AudioClip clip("ones", ones, AudioMixer::kOutputRate);
  mixer.PlayOneShot(owner, &clip, {0.5f, 1, true}, 0.5f);
  mixer.PlayOneShot(owner, &clip, {0.5f, 1, true}, 1.0f);
  auto out = Mix(300);
  EXPECT_NEAR(out[299], 0.75f, 1e-5) << "both one-shots sound together";
  EXPECT_EQ(mixer.VoiceCount(owner), 2);
  Mix(1000);
  EXPECT_EQ(mixer.VoiceCount(owner), 0) << "one-shots never loop";
}

TEST_F(AudioMixerTest, StopFadesInsteadOfClicking) {
  std::vector<float> ones(44100, 1.0f);
  AudioClip clip("ones", ones, AudioMixer::kOutputRate);
  mixer.PlayMain(owner, &clip, {1, 1, false});
  Mix(300);
  mixer.StopAll(owner);
  EXPECT_FALSE(mixer.IsMainPlaying(owner));
  auto out = Mix(400);
  EXPECT_GT(out[0], 0.9f);
  EXPECT_GT(out[100], 0.3f);
  EXPECT_EQ(out[399], 0.0f);
}

TEST_F(AudioMixerTest, FullPoolTakesOverTheOldestOneShotNotTheLoop) {
  std::vector<float> ones(44100, 0.01f);
  AudioClip clip("ones", ones, AudioMixer::kOutputRate);
  ObjectId music{2, 1};
  mixer.PlayMain(music, &clip, {1, 1, true});
  for (int i = 0; i < AudioMixer::kMaxVoices + 5; ++i) mixer.PlayOneShot(owner, &clip, {}, 1);
  EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices);
  EXPECT_TRUE(mixer.IsMainPlaying(music));
}

// A mix nobody hears only moves the voices on: afterwards they must sound exactly as if every
// sample had been made (positions, fades and gains alike), and end on the same sample.
TEST(AudioMixerAdvance, LeavesEveryVoiceWhereTheMixWould) {
  // A clip that opens mid-wave (fades in), read at several speeds and directions.
  std::vector<float> wave(9001);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = 0.5f + 0.4f * std::sin(0.01f * i);
  const AudioClip clip("wave", wave, AudioMixer::kOutputRate);
  const AudioClip slow("wave22", wave, AudioMixer::kOutputRate / 2);
  struct Case {
    const char* what;
    const AudioClip* clip;
    AudioMixer::Params params;
    // Done between the two halves of the run: 0 nothing, 1 a stop (fade out), 2 a new volume
    // (the gain glides to it).
    int between;
  } cases[] = {
      {"unit speed", &clip, {1, 1, false}, 0},
      {"faster", &clip, {0.8f, 1.7f, false}, 0},
      {"backwards", &clip, {1, -1, false}, 0},
      {"clip at half the rate, looping", &slow, {1, 0.9f, true}, 0},
      {"stopped half-way", &clip, {1, 1, false}, 1},
      {"volume changed half-way", &clip, {1, 1.3f, true}, 2},
  };
  const int chunks[] = {735, 1, 2048, 300, 735};
  for (const Case& c : cases) {
    AudioMixer heard, unheard;
    const ObjectId owner{1, 1};
    for (AudioMixer* m : {&heard, &unheard}) {
      m->PlayMain(owner, c.clip, c.params);
      m->PlayOneShot(owner, c.clip, {1, 1, false}, 0.5f);
    }
    std::vector<float> out(2048);
    for (int round = 0; round < 2; ++round) {
      for (int n : chunks) {
        heard.Mix(out.data(), n);
        unheard.Advance(n);
      }
      if (round > 0) break;
      for (AudioMixer* m : {&heard, &unheard}) {
        if (c.between == 1) m->StopAll(owner);
        if (c.between == 2) m->SetParams(owner, {0.3f, c.params.pitch, c.params.loop});
      }
    }
    EXPECT_EQ(heard.VoiceCount(owner), unheard.VoiceCount(owner)) << c.what;
    EXPECT_EQ(heard.IsMainPlaying(owner), unheard.IsMainPlaying(owner)) << c.what;
    std::vector<float> a(4000), b(4000);
    heard.Mix(a.data(), 4000);
    unheard.Mix(b.data(), 4000);
    EXPECT_EQ(a, b) << c.what << ": the next samples differ";
  }
}

}  // namespace
}  // namespace cc
