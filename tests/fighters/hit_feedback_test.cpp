// Hit feedback: each reported blow is judged (plain, shielded, skill; heavy; knock-out) and
// shown with sparks, a tint of the struck fighter and, when heavy, a shake of the view; a
// landing raises dust. None of it may draw from the fight's random or move a body.
#include <gtest/gtest.h>

#include "fighter_fixture.h"
#include "fighters/hit_feedback.h"
#include "fighters/spark.h"
#include "platform/game_object.h"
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

}  // namespace
}  // namespace cc::test
