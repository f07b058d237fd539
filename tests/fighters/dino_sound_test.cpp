// Fighter sounds: the saved effect volume, strike sounds with voice cries, and index checks.
#include <gtest/gtest.h>

#include <set>

#include "fighters/fighter_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/pref_store.h"

namespace cc::test {
namespace {

class DinoSoundTest : public FighterTest {
 public:
  // One frame runs the first ticks, then the log is cleared, so a test counts only the plays it
  // causes itself. With no floor, the fighter spawned at y 5 simply falls.
  GameObject* Spawn() {
    GameObject* f = Fighter("F", 0, 1, 5);
    Frames(1);
    audio->ClearPlays();
    return f;
  }
  static DinoSound& Sound(GameObject* f) { return *f->GetComponent<DinoSound>(); }
};

TEST_F(DinoSoundTest, SavedEffectVolumeReachesTheThreeSources) {
  struct Row {
    bool stored;
    float value;
    float expectAttack, expectVoice, expectHit;
  } rows[] = {{false, 0, 0.9f, 0.8f, 0.6f}, {true, 0, 0, 0, 0}, {true, 0.35f, 0.35f, 0.35f, 0.35f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    if (r.stored) w->prefs().SetFloat("SFXVolumeSetting", r.value);
    DinoSound& s = Sound(Spawn());
    EXPECT_FLOAT_EQ(s.attackSource->volume, r.expectAttack);
    EXPECT_FLOAT_EQ(s.vattackSource->volume, r.expectVoice);
    EXPECT_FLOAT_EQ(s.hitSource->volume, r.expectHit);
  }
}

TEST_F(DinoSoundTest, StrikesDrawEveryClipAndCryAboutHalfTheTime) {
  DinoSound& s = Sound(Spawn());
  std::set<std::string> strikes;
  int cries = 0;
  const int n = 400;
  for (int i = 0; i < n; ++i) s.PlayAttackSound();
  for (const AudioPlayRecord& p : audio->plays()) {
    if (p.object == "Attack") strikes.emplace(p.clip);
    if (p.object == "Voice") {
      ++cries;
      EXPECT_FLOAT_EQ(p.pitch, 1.5f);
      EXPECT_EQ(p.clip, "sounds/cry.json");
    }
    EXPECT_TRUE(p.oneShot);
  }
  EXPECT_EQ(strikes, (std::set<std::string>{"sounds/strike_a.json", "sounds/strike_b.json"}));
  // Each strike cries by chance, so the count gets a band: 400 × 0.45 = 180, give or take 32,
  // passes from 148 to 212. The fixture's fixed seed makes the draws repeat from run to run.
  EXPECT_NEAR(cries, n * 0.45, n * 0.08);
}

TEST_F(DinoSoundTest, EmptyListsPlayNothing) {
  DinoSound& s = Sound(Spawn());
  s.vattackSounds.clear();
  // Repeated because a cry is random: one silent strike would prove nothing, fifty without a cry
  // do.
  for (int i = 0; i < 50; ++i) s.PlayAttackSound();
  for (const AudioPlayRecord& p : audio->plays()) EXPECT_EQ(p.object, "Attack");
  audio->ClearPlays();
  s.attackSounds.clear();
  s.vattackSounds = {Asset<AudioClip>("sounds/cry.json")};
  for (int i = 0; i < 50; ++i) s.PlayAttackSound();
  EXPECT_TRUE(audio->plays().empty());  // no strike, no cry
}

TEST_F(DinoSoundTest, HitIndicesOutsideTheListsAreReportedNotPlayed) {
  DinoSound& s = Sound(Spawn());
  LogCapture log;
  s.PlayHitSound(0);
  s.PlayShieldHitSound(0);
  // The template has one clip in each list, so 1 is just past the end and -1 just before the
  // start. Both calls must log and leave the play count at two.
  s.PlayHitSound(1);
  s.PlayShieldHitSound(-1);
  ASSERT_EQ(audio->plays().size(), 2u);
  EXPECT_EQ(audio->plays()[0].clip, "sounds/hit.json");
  EXPECT_EQ(audio->plays()[1].clip, "sounds/shield.json");
  EXPECT_EQ(log.Count("index"), 2);
}

TEST_F(DinoSoundTest, AnimationCuesPlayTheirClipOnceOnTheirSource) {
  // Pointers to members let one loop body drive every cue: the hook to call, the clip field it
  // reads and the object expected to play it.
  struct Row {
    void (DinoSound::*hook)();
    Asset<AudioClip> DinoSound::*clip;
    const char* source;
  } rows[] = {{&DinoSound::PlayJumpSound, &DinoSound::jumpSound, "Attack"},
              {&DinoSound::PlayLandSound, &DinoSound::landSound, "Attack"},
              {&DinoSound::PlaySkillSound, &DinoSound::skillSound, "Attack"},
              {&DinoSound::PlayKnockOutSound, &DinoSound::knockOutSound, "Hit"}};
  DinoSound& s = Sound(Spawn());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.source);
    audio->ClearPlays();
    (s.*r.hook)();
    EXPECT_TRUE(audio->plays().empty()) << "an unset cue stays silent";
    // Only this row's clip is set, on a fighter shared by all rows, so the next row's cue is still
    // unset when its silence is checked.
    s.*r.clip = Asset<AudioClip>("sounds/hit.json");
    (s.*r.hook)();
    ASSERT_EQ(audio->plays().size(), 1u);
    EXPECT_EQ(audio->plays()[0].object, r.source);
    EXPECT_EQ(audio->plays()[0].clip, "sounds/hit.json");
    EXPECT_TRUE(audio->plays()[0].oneShot);
  }
}

TEST_F(DinoSoundTest, HitSoundsOverlapOnTheirSharedSource) {
  DinoSound& s = Sound(Spawn());
  s.PlayHitSound(0);
  s.PlayShieldHitSound(0);
  // No frame passes between the two calls, so both voices are still sounding; a second play that
  // cut off the first would leave 1.
  EXPECT_EQ(audio->VoiceCount(*s.hitSource), 2);
}

}  // namespace
}  // namespace cc::test
