// Hit feedback: each reported blow is judged (plain, shielded, skill; heavy; knock-out) and
// shown with sparks, a tint of the struck fighter and, when heavy, a shake of the view; a
// landing raises dust. None of it may draw from the fight's random or move a body.
#include <gtest/gtest.h>

#include <vector>

#include "fighter_fixture.h"
#include "fighters/hit_feedback.h"
#include "fighters/spark.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/transform.h"

namespace cc::test {
namespace {

class HitFeedbackTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    Floor();
    GameObject* camObject = w->CreateObject("Camera");
    cam = camObject->AddComponent<Camera>();
    feedback = w->CreateObject("Feedback")->AddComponent<HitFeedback>();
    feedback->camera = cam;
    feedback->spark = Particle("Spark", 0.3f);
    feedback->dust = Particle("Dust", 0.4f);
    if (copies) feedback->particlesPerTemplate = copies;
    attacker = Fighter("A", -1, 1);
    victim = Fighter("B", 1, 2);
    Run(0.5);  // standing, first ticks done
  }
  GameObject* Particle(const std::string& name, float life) {
    GameObject* t = w->CreateTemplateObject(name);
    auto* r = t->AddComponent<SpriteRenderer>();
    auto* s = t->AddComponent<Spark>();
    s->life = life;
    s->spriteren = r;
    return t;
  }
  // A blow of `damage` on the victim, reported as the hitboxes report it.
  void Blow(float damage) {
    Stats(victim).TakeDamage(damage, 0);
    HitFeedback::HitLanded(*w, victim->transform().position() + Vec3(0, 1, 0), Stats(victim),
                           attacker);
  }
  SpriteRenderer* Part() { return victim->GetComponentInChildren<SpriteRenderer>(); }

  // Particles kept of each template as the fight opens; 0: the component's own number.
  int copies = 0;
  Camera* cam = nullptr;
  HitFeedback* feedback = nullptr;
  GameObject* attacker = nullptr;
  GameObject* victim = nullptr;
};

TEST_F(HitFeedbackTest, EachBlowIsJudgedAndShownByItsKindAndWeight) {
  struct Case {
    const char* name;
    bool shield;
    float damage;
    bool killing;
    bool skill;  // the striker is in its skill
    HitFeedback::Kind kind;
    bool heavy;
    int sparks;
  };
  const Case cases[] = {
      {"plain", false, 30, false, false, HitFeedback::Kind::Normal, false, 7},
      {"heavy", false, 80, false, false, HitFeedback::Kind::Normal, true, 13},
      {"on the shield", true, 80, false, false, HitFeedback::Kind::Shielded, true, 13},
      {"a skill's", false, 30, false, true, HitFeedback::Kind::Skill, true, 13},
      {"a skill's on the shield", true, 30, false, true, HitFeedback::Kind::Shielded, false, 7},
      {"knock-out", false, 30, true, false, HitFeedback::Kind::Normal, true, 13},
  };
  // An animator held in the skill state, lent to the striker for the skill's blows.
  auto* inSkill = w->CreateObject("InSkill")->AddComponent<Animator>();
  inSkill->controller.path = "anim/skill_pose.controller.json";
  w->Frame(1.f / 60.f);
  ASSERT_TRUE(inSkill->IsInState(HitFeedback::kSkillState));
  Animator* own = Control(attacker).anim.get();
  for (const Case& c : cases) {
    DinoStats& s = Stats(victim);
    s.curHp = c.killing ? 10 : s.maxHp;
    Control(victim).isDead = false;
    s.isShielding = c.shield;
    s.defense = 0;
    s.shieldBonus = 0;
    const Color before = Part()->color;
    Control(attacker).anim = c.skill ? inSkill : own;
    Blow(c.damage);
    Control(attacker).anim = own;
    const HitFeedback::Judged& j = feedback->lastHit();
    EXPECT_EQ(j.kind, c.kind) << c.name;
    EXPECT_EQ(j.heavy, c.heavy) << c.name;
    EXPECT_EQ(j.knockOut, c.killing) << c.name;
    w->Frame(1.f / 60.f);
    EXPECT_EQ(CountLive("Spark"), c.sparks) << c.name;
    const Color kindColor = c.kind == HitFeedback::Kind::Shielded ? feedback->shieldColor
                            : c.kind == HitFeedback::Kind::Skill  ? feedback->skillColor
                                                                  : feedback->normalColor;
    for (Spark* p : w->FindObjectsOfType<Spark>()) {
      const Color got = p->spriteren->color;
      EXPECT_EQ(Vec3(got.r, got.g, got.b), Vec3(kindColor.r, kindColor.g, kindColor.b)) << c.name;
    }
    EXPECT_NE(Part()->color.g, before.g) << c.name << ": the struck fighter is tinted";
    EXPECT_EQ(cam->viewOffset.x != 0 || cam->viewOffset.y != 0, c.heavy) << c.name;
    Run(1.0);  // sparks gone, tint faded, view still
    EXPECT_EQ(CountLive("Spark"), 0) << c.name;
    EXPECT_EQ(Part()->color.g, before.g) << c.name;
    EXPECT_EQ(cam->viewOffset.x, 0) << c.name;
    EXPECT_EQ(cam->viewOffset.y, 0) << c.name;
  }
}

// Finished sparks are hidden and shown again by the next blow, each from the start of its life
// at full opacity and the template's size: the world holds no more of them than one blow needs.
TEST_F(HitFeedbackTest, FinishedSparksAreShownAgainByTheNextBlow) {
  auto sparksHeld = [&] {
    int n = 0;
    for (Component* c : w->liveComponents()) n += c->type().name() == "Spark";
    return n;
  };
  Blow(30);
  w->Frame(1.f / 60.f);
  const int held = sparksHeld();
  ASSERT_EQ(CountLive("Spark"), 7);
  Run(1.0);
  ASSERT_EQ(CountLive("Spark"), 0);
  Blow(30);
  w->Frame(1.f / 60.f);
  EXPECT_EQ(CountLive("Spark"), 7);
  EXPECT_EQ(sparksHeld(), held);
  for (Component* c : w->liveComponents()) {
    if (c->type().name() != "Spark" || !c->isActiveAndEnabled()) continue;
    const auto& spark = static_cast<const Spark&>(*c);
    EXPECT_GT(spark.spriteren->color.a, 0.9f);  // one frame into a new life
    EXPECT_LT(spark.transform().localScale.x, 1.3f);
    EXPECT_GT((spark.transform().position().xy() - victim->transform().position().xy()).Length(),
              0.5f);
    EXPECT_LT((spark.transform().position().xy() - victim->transform().position().xy()).Length(),
              1.5f);
  }
}

TEST_F(HitFeedbackTest, AColourTheAnimationSetsDuringTheTintIsKeptAfterIt) {
  Blow(30);
  w->Frame(1.f / 60.f);
  Part()->color = {0.2f, 0.3f, 0.4f, 1};  // a clip's fade, written between two frames
  Run(0.5);
  EXPECT_EQ(Part()->color, (Color{0.2f, 0.3f, 0.4f, 1}));
  // A second blow mid-tint does not take the tinted colour for the fighter's own.
  Blow(30);
  w->Frame(1.f / 60.f);
  Blow(30);
  Run(0.5);
  EXPECT_EQ(Part()->color, (Color{0.2f, 0.3f, 0.4f, 1}));
}

TEST_F(HitFeedbackTest, NeitherTheFightsRandomNorAnyBodyMoves) {
  const Vec3 a = attacker->transform().position(), b = victim->transform().position();
  Stats(victim).TakeDamage(80, 0);  // the blow itself draws its hit sound
  Random copy = w->random();
  HitFeedback::HitLanded(*w, b, Stats(victim), attacker);
  HitFeedback::Landed(*w, b);
  w->Frame(1.f / 60.f);
  EXPECT_EQ(w->random().Range(0, 1 << 30), copy.Range(0, 1 << 30));
  EXPECT_EQ(attacker->transform().position(), a);
  EXPECT_EQ(victim->transform().position(), b);
  EXPECT_EQ(cam->transform().position(), Vec3(0, 0, 0)) << "the shake moves the picture only";
}

TEST_F(HitFeedbackTest, ABlowOnAFighterAlreadyDownShowsNothing) {
  Stats(victim).curHp = -1;
  Blow(30);
  EXPECT_EQ(feedback->hitsSeen(), 0);
  w->Frame(1.f / 60.f);
  EXPECT_EQ(CountLive("Spark"), 0);
}

TEST_F(HitFeedbackTest, ALandingRaisesDustOnceAndAStandingFighterNone) {
  const int standing = feedback->landingsSeen();
  Run(0.5);
  EXPECT_EQ(feedback->landingsSeen(), standing);
  GameObject* jumper = Fighter("C", 6, 1, 3.0f);
  (void)jumper;
  Run(1.5);
  EXPECT_EQ(feedback->landingsSeen(), standing + 1);
}

// Four copies of each particle, so a test sees all of them in flight.
class FewParticleCopiesTest : public HitFeedbackTest {
 protected:
  FewParticleCopiesTest() { copies = 4; }
  // Every particle the world holds, flying or put away.
  std::vector<Spark*> Held() const {
    std::vector<Spark*> out;
    for (Component* c : w->liveComponents())
      if (c->type().name() == "Spark") out.push_back(static_cast<Spark*>(c));
    return out;
  }
  std::vector<Spark*> Flying() const {
    std::vector<Spark*> out;
    for (Spark* s : Held())
      if (s->isActiveAndEnabled()) out.push_back(s);
    return out;
  }
};

// The copies exist, hidden, from the fight's first frame; hits and landings only show them.
TEST_F(FewParticleCopiesTest, CopiesAreMadeAsTheFightOpensAndHitsMakeNoMore) {
  EXPECT_EQ(Held().size(), 8u) << "four sparks and four puffs of dust";
  EXPECT_TRUE(Flying().empty());
  const size_t objects = w->liveComponents().size();
  Run(0.1);  // past the settling time, so landings raise dust
  for (int i = 0; i < 6; ++i) {
    Blow(i % 2 ? 80 : 30);
    HitFeedback::Landed(*w, victim->transform().position());
    w->Frame(1.f / 60.f);
    EXPECT_EQ(Flying().size(), 8u);
  }
  EXPECT_EQ(w->liveComponents().size(), objects);
  Run(1.0);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(Held().size(), 8u) << "finished particles are put away, not removed";
}

// With all copies of the dust in flight, a new landing takes the puff shown longest ago and
// starts it over there: a new life at the template's opacity, the others flying on untouched.
TEST_F(FewParticleCopiesTest, WhenAllFlyTheOldestStartsOverCleanly) {
  feedback->dustPuffs = 1;
  Run(0.1);
  auto puffNear = [&](float x) -> Spark* {
    for (Spark* s : Flying())
      if (std::fabs(s->transform().position().x - x) < 2) return s;
    return nullptr;
  };
  // One puff every 0.1 s at x 0, 10, 20, 30; each lives 0.4 s.
  for (int i = 0; i < 4; ++i) {
    HitFeedback::Landed(*w, {10.f * i, 0, 0});
    Run(i < 3 ? 0.1 : 0.05);
  }
  Spark* oldest = puffNear(0);
  ASSERT_NE(oldest, nullptr);
  ASSERT_EQ(Flying().size(), 4u);
  const float faded = oldest->spriteren->color.a;
  ASSERT_LT(faded, 0.5f) << "near the end of its life";

  HitFeedback::Landed(*w, {40, 0, 0});
  EXPECT_EQ(puffNear(40), oldest);
  EXPECT_EQ(puffNear(0), nullptr);
  EXPECT_NE(puffNear(10), nullptr);
  EXPECT_EQ(Flying().size(), 4u);
  Run(0.2);  // past where its first life would have ended; the puff from x 10 is done
  EXPECT_EQ(puffNear(40), oldest);
  EXPECT_EQ(puffNear(10), nullptr);
  // Half its new life gone: the ease-out leaves three quarters of the template's opacity.
  EXPECT_NEAR(oldest->spriteren->color.a, 0.75f, 0.05f);
  Run(0.25);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(Held().size(), 8u);
}

// A spark taken over mid-flight by a blow is tinted from the template's colour, not from the
// tint it already carries: blow after blow, every spark has the kind's colour exactly.
TEST_F(FewParticleCopiesTest, ASparkStartedOverTakesOnlyTheNewBlowsColour) {
  const Color c = feedback->normalColor;
  for (int i = 0; i < 3; ++i) {
    Blow(30);
    w->Frame(1.f / 60.f);
    int sparks = 0;
    for (Spark* p : Flying()) {
      if (p->gameObject().name.rfind("Spark", 0) != 0) continue;
      ++sparks;
      const Color got = p->spriteren->color;
      EXPECT_EQ(Vec3(got.r, got.g, got.b), Vec3(c.r, c.g, c.b)) << "blow " << i;
    }
    EXPECT_EQ(sparks, 4) << "blow " << i;
  }
}

// A copy count from the content outside what the game keeps gets a log line and the nearest
// count it allows.
TEST_F(HitFeedbackTest, AnOutOfRangeCopyCountIsLoggedAndKeptInRange) {
  struct Case {
    int asked, kept;
  };
  auto held = [&] {
    int n = 0;
    for (Component* c : w->liveComponents()) n += c->type().name() == "Spark";
    return n;
  };
  for (const Case c : {Case{-5, 0}, Case{1'000'000, HitFeedback::kMostCopies}}) {
    auto* other = w->CreateObject("Other")->AddComponent<HitFeedback>();
    other->spark = Particle("Ember", 0.3f);
    other->particlesPerTemplate = c.asked;
    const int before = held();
    LogCapture log;
    w->Frame(1.f / 60.f);
    EXPECT_EQ(log.Count("particlesPerTemplate"), 1) << c.asked;
    EXPECT_EQ(other->particlesPerTemplate, c.kept) << c.asked;
    EXPECT_EQ(held() - before, c.kept) << c.asked;
    w->Destroy(&other->gameObject());
  }
}

}  // namespace
}  // namespace cc::test
