// 64 fighter-like bodies on a floor for 1,000 steps: our physics service inside a World
// against a bare Box2D world holding the same fixtures and masses. Each fighter is one dynamic
// body of 60 kg with eight child fixtures; the tail and both hands move every step, the hands
// are triggers, and every other fighter is mirrored. Goal: ours within 1.2x of bare.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace {

constexpr int kFighters = 64;
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr float kSpacing = 3;

struct Part {
  const char* name;
  bool circle;
  float w, h;  // box size, or radius in w
  float x, y;  // rest position relative to the body
  bool trigger;
  int moves;  // 0 still, 1 tail swing (rotation), 2 / 3 hand punches (position)
};

const Part kParts[8] = {
    {"Torso", false, 1.2f, 1.0f, 0, 0.3f, false, 0},
    {"Head", true, 0.35f, 0, 0.7f, 0.9f, false, 0},
    {"Tail", false, 0.9f, 0.25f, -0.9f, 0.4f, false, 1},
    {"Leg1", false, 0.25f, 0.8f, -0.3f, -0.6f, false, 0},
    {"Leg2", false, 0.25f, 0.8f, 0.3f, -0.6f, false, 0},
    {"Hand1", false, 0.3f, 0.2f, 0.8f, 0.2f, true, 2},
    {"Hand2", false, 0.3f, 0.2f, 0.6f, 0.1f, true, 3},
    {"Feet", false, 0.8f, 0.2f, 0, -1.0f, false, 0},
};

// Pose of a moving part at step `step` of fighter `i`, relative to its body (unmirrored).
void Animate(const Part& p, int i, int step, float& x, float& y, float& deg) {
  const float t = step * kStep + i * 0.37f;
  x = p.x, y = p.y, deg = 0;
  if (p.moves == 1) deg = 25 * std::sin(t * 3);
  if (p.moves == 2) x = p.x + 0.3f * std::sin(t * 7);
  if (p.moves == 3) x = p.x + 0.3f * std::sin(t * 7 + 1.5f);
}

// Feet bottom 1.1 below the body: resting, give or take Box2D's skin and slop.
bool Standing(float y) {
  return std::fabs(y - 1.1f) < 0.05f;
}

// --- Ours --------------------------------------------------------------------------------------

// Drives a fighter's moving limbs at every physics tick, as its animation would.
class LimbDriver : public cc::Component {
 public:
  std::vector<std::pair<const Part*, cc::Transform*>> limbs;
  int index = 0;
  int step = 0;
  void OnFixedUpdate() override {
    for (auto& [part, t] : limbs) {
      float x, y, deg;
      Animate(*part, index, step, x, y, deg);
      t->localPosition = {x, y, 0};
      t->localRotation = deg;
    }
    ++step;
  }
};

}  // namespace

namespace cc {
CC_TEST_COMPONENT(LimbDriver) {}
}  // namespace cc

namespace {

void BuildOurs(cc::World& w) {
  const int hero1 = w.project().LayerIndex("Hero1"), hero2 = w.project().LayerIndex("Hero2");
  cc::GameObject* floor = w.CreateObject("Floor");
  floor->transform().localPosition = {kFighters * kSpacing / 2, -0.5f, 0};
  floor->AddComponent<cc::BoxCollider2D>()->size = {kFighters * kSpacing + 10, 1};
  for (int i = 0; i < kFighters; ++i) {
    cc::GameObject* root = w.CreateObject("Fighter" + std::to_string(i));
    root->layer = i % 2 ? hero2 : hero1;
    root->transform().localPosition = {i * kSpacing, 1.2f, 0};
    if (i % 2) root->transform().localScale = {-1, 1, 1};
    auto* rb = root->AddComponent<cc::Rigidbody2D>();
    rb->mass = 60;
    rb->freezeRotation = true;
    auto* driver = root->AddComponent<LimbDriver>();
    driver->index = i;
    for (const Part& p : kParts) {
      cc::GameObject* g = w.CreateObject(p.name, root);
      g->layer = root->layer;
      g->transform().localPosition = {p.x, p.y, 0};
      cc::Collider2D* c;
      if (p.circle) {
        auto* cc = g->AddComponent<cc::CircleCollider2D>();
        cc->radius = p.w;
        c = cc;
      } else {
        auto* bc = g->AddComponent<cc::BoxCollider2D>();
        bc->size = {p.w, p.h};
        c = bc;
      }
      c->isTrigger = p.trigger;
      if (p.moves) driver->limbs.emplace_back(&p, &g->transform());
    }
  }
}

void BM_Ours(benchmark::State& state) {
  cc::Log::SetQuiet(true);
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<cc::World>(cc::WorldOptions{CC_CONTENT_DIR});
    cc::Physics2D::Install(*w);
    BuildOurs(*w);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) w->Frame(kStep);  // one fixed step per frame
    state.PauseTiming();
    for (int i = 0; i < kFighters; ++i)
      if (!Standing(w->Find("Fighter" + std::to_string(i))->transform().position().y))
        state.SkipWithError("a fighter is not standing on the floor");
    w.reset();
    state.ResumeTiming();
  }
  state.counters["per_step"] = benchmark::Counter(
      kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- Bare Box2D --------------------------------------------------------------------------------
//
// The same fighters in a bare b2World, doing the work our service does: density-0 fixtures and
// the authored 60 kg set with the mass centre and inertia of the solid fixtures' areas after
// every step that moved a solid one (the tail). How the moving limbs follow their animation is
// the variable: re-created fixtures, shapes changed in place, or one kinematic body per limb
// (which leaves the limbs out of the fighter's mass and so is not the same simulation: measured
// only to choose between them).

enum class LimbPattern { Rebuild, InPlace, KinematicBodies };

void SetBox(b2PolygonShape& box, const Part& p, float x, float y, float deg, float mirror) {
  box.SetAsBox(p.w / 2, p.h / 2, b2Vec2(mirror * x, y), mirror * deg * b2_pi / 180);
}

b2Fixture* AddPart(b2Body* body, const Part& p, float x, float y, float deg, float mirror,
                   uint16 category, uint16 mask) {
  b2FixtureDef def;
  b2CircleShape circle;
  b2PolygonShape box;
  if (p.circle) {
    circle.m_p.Set(mirror * x, y);
    circle.m_radius = p.w;
    def.shape = &circle;
  } else {
    SetBox(box, p, x, y, deg, mirror);
    def.shape = &box;
  }
  def.density = 0;
  def.friction = 0.4f;
  def.isSensor = p.trigger;
  def.filter.categoryBits = category;
  def.filter.maskBits = mask;
  return body->CreateFixture(&def);
}

// 60 kg, centre and inertia from the solid fixtures' areas.
void SetFighterMass(b2Body* body) {
  float area = 0, inertia = 0;
  b2Vec2 centre(0, 0);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.f);
    area += md.mass;
    centre += md.mass * md.center;
    inertia += md.I;
  }
  b2MassData md;
  md.mass = 60;
  md.center = (1.f / area) * centre;
  md.I = inertia * (60 / area);
  body->SetMassData(&md);
}

struct BareFighters {
  std::unique_ptr<b2World> world;
  std::vector<b2Body*> bodies;
  std::vector<std::vector<b2Fixture*>> moving;   // fixtures of the moving limbs, per fighter
  std::vector<std::vector<b2Body*>> limbBodies;  // KinematicBodies: their bodies instead
};

BareFighters BuildBare(LimbPattern pattern) {
  BareFighters out;
  out.world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  b2BodyDef groundDef;
  groundDef.position.Set(kFighters * kSpacing / 2, -0.5f);
  b2Body* ground = out.world->CreateBody(&groundDef);
  b2PolygonShape floor;
  floor.SetAsBox((kFighters * kSpacing + 10) / 2, 0.5f);
  b2FixtureDef floorDef;
  floorDef.shape = &floor;
  floorDef.friction = 0.4f;
  floorDef.filter.categoryBits = 1;
  ground->CreateFixture(&floorDef);
  // Two sides that do not collide with themselves, as Hero1/Hero2 in the project matrix.
  out.moving.resize(kFighters);
  out.limbBodies.resize(kFighters);
  for (int i = 0; i < kFighters; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(i * kSpacing, 1.2f);
    def.fixedRotation = true;
    b2Body* b = out.world->CreateBody(&def);
    const uint16 cat = i % 2 ? 4 : 2;
    const uint16 mask = static_cast<uint16>(0xffff & ~cat);
    const float mirror = i % 2 ? -1.f : 1.f;
    for (const Part& p : kParts) {
      if (p.moves && pattern == LimbPattern::KinematicBodies) {
        b2BodyDef limbDef;
        limbDef.type = b2_kinematicBody;
        limbDef.position = def.position;
        b2Body* limb = out.world->CreateBody(&limbDef);
        AddPart(limb, p, p.x, p.y, 0, mirror, cat, mask);
        out.limbBodies[i].push_back(limb);
        continue;
      }
      b2Fixture* f = AddPart(b, p, p.x, p.y, 0, mirror, cat, mask);
      if (p.moves) out.moving[i].push_back(f);
    }
    SetFighterMass(b);
    out.bodies.push_back(b);
  }
  return out;
}

void StepBare(BareFighters& f, LimbPattern pattern, int s) {
  for (int i = 0; i < kFighters; ++i) {
    b2Body* b = f.bodies[i];
    const uint16 cat = i % 2 ? 4 : 2;
    const uint16 mask = static_cast<uint16>(0xffff & ~cat);
    const float mirror = i % 2 ? -1.f : 1.f;
    int k = 0;
    for (const Part& p : kParts) {
      if (!p.moves) continue;
      float x, y, deg;
      Animate(p, i, s, x, y, deg);
      switch (pattern) {
        case LimbPattern::Rebuild:
          b->DestroyFixture(f.moving[i][k]);
          f.moving[i][k] = AddPart(b, p, x, y, deg, mirror, cat, mask);
          break;
        case LimbPattern::InPlace:
          SetBox(*static_cast<b2PolygonShape*>(f.moving[i][k]->GetShape()), p, x, y, deg, mirror);
          break;
        case LimbPattern::KinematicBodies: {
          b2Body* limb = f.limbBodies[i][k];
          SetBox(*static_cast<b2PolygonShape*>(limb->GetFixtureList()->GetShape()), p, x, y, deg,
                 mirror);
          limb->SetTransform(b->GetPosition(), 0);  // follows the body, shape re-synchronised
          break;
        }
      }
      ++k;
    }
    // In place: the broad phase learns the new boxes (SetTransform re-synchronises them).
    if (pattern == LimbPattern::InPlace) b->SetTransform(b->GetPosition(), b->GetAngle());
    if (pattern != LimbPattern::KinematicBodies) SetFighterMass(b);
    b->SetAwake(true);
  }
  f.world->Step(kStep, 8, 3);
}

void BM_BareBox2D(benchmark::State& state) {
  const auto pattern = static_cast<LimbPattern>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    BareFighters f = BuildBare(pattern);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) StepBare(f, pattern, s);
    state.PauseTiming();
    for (b2Body* b : f.bodies)
      if (!Standing(b->GetPosition().y)) state.SkipWithError("a fighter is not standing");
    f.world.reset();
    state.ResumeTiming();
  }
  state.counters["per_step"] = benchmark::Counter(
      kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Ours and the two bare patterns that are the same simulation, timed in turn in one run, so
// the ratios compare like with like.
void BM_OursVsBare(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  cc::Log::SetQuiet(true);
  Clock::duration ours{}, rebuild{}, inPlace{};
  for (auto _ : state) {
    auto w = std::make_unique<cc::World>(cc::WorldOptions{CC_CONTENT_DIR});
    cc::Physics2D::Install(*w);
    BuildOurs(*w);
    Clock::time_point t0 = Clock::now();
    for (int s = 0; s < kSteps; ++s) w->Frame(kStep);
    const Clock::duration once = Clock::now() - t0;
    ours += once;
    for (LimbPattern pattern : {LimbPattern::Rebuild, LimbPattern::InPlace}) {
      BareFighters f = BuildBare(pattern);
      t0 = Clock::now();
      for (int s = 0; s < kSteps; ++s) StepBare(f, pattern, s);
      (pattern == LimbPattern::Rebuild ? rebuild : inPlace) += Clock::now() - t0;
    }
    state.SetIterationTime(std::chrono::duration<double>(once).count());
  }
  auto perStep = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() /
           (static_cast<double>(kSteps) * static_cast<double>(state.iterations()));
  };
  state.counters["ours_us_per_step"] = perStep(ours);
  state.counters["bare_rebuild_us_per_step"] = perStep(rebuild);
  state.counters["bare_in_place_us_per_step"] = perStep(inPlace);
  state.counters["ratio_vs_bare_rebuild"] = perStep(ours) / perStep(rebuild);
  state.counters["ratio_vs_bare_in_place"] = perStep(ours) / perStep(inPlace);
}

}  // namespace

BENCHMARK(BM_BareBox2D)
    ->Arg(static_cast<int>(LimbPattern::Rebuild))
    ->Arg(static_cast<int>(LimbPattern::InPlace))
    ->Arg(static_cast<int>(LimbPattern::KinematicBodies))
    ->ArgName("rebuild0_inplace1_kinematic2")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OursVsBare)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
