#include <gtest/gtest.h>

#include "platform/core/probe.h"
#include "platform/type_registry.h"
#include "support/test_world.h"

namespace cc {
using test::Probe;
CC_TEST_COMPONENT(Probe) {
  r.Field("label", &Probe::label)
      .Field("other", &Probe::other)
      .Field("peer", &Probe::peer)
      .Field("list", &Probe::list)
      .Field("fired", &Probe::fired)
      .Op("Fire", &Probe::Fire);
}
}  // namespace cc

namespace cc::test {
namespace {

class HooksTest : public ::testing::Test {
 protected:
  void SetUp() override { ProbeLog().clear(); }
  std::unique_ptr<World> w = MakeWorld({CC_TEST_DATA_DIR "/core"});
};

// A component that adds another one during its frame tick.
class Spawner : public Component {
 public:
  void OnUpdate() override {
    if (done) return;
    done = true;
    auto* p = gameObject().AddComponent<Probe>();
    p->label = "late-born";
  }
  bool done = false;
};
CC_TEST_COMPONENT(Spawner) {}

TEST_F(HooksTest, OneFrameRunsTheHooksInEngineOrder) {
  GameObject* g = w->CreateObject("a");
  g->AddComponent<Probe>();
  EXPECT_EQ(ProbeLog(), std::vector<std::string>{"p:create"});
  ProbeLog().clear();
  // 0.02 s: exactly one physics step, after the first tick and before the frame tick.
  w->Frame(0.02f);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"p:start", "p:fixed", "p:update", "p:late"}));
  ProbeLog().clear();
  w->Frame(0.01f);  // no physics step due
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"p:update", "p:late"}));
}

// The frame loop calls only the hooks a type overrides, itself or through a registered base:
// a type that adds one hook to its base's keeps the base's, and one that overrides nothing
// gets none.
class Walker : public Component {
 public:
  void OnUpdate() override { ProbeLog().push_back(label + ":update"); }
  std::string label = "walker";
};
CC_TEST_COMPONENT(Walker) {}
class Runner : public Walker {
 public:
  void OnFixedUpdate() override { ProbeLog().push_back(label + ":fixed"); }
};
CC_TEST_COMPONENT(Runner) {
  r.Base<Walker>();
}
class Watcher : public Component {
 public:
  void OnLateUpdate() override { ProbeLog().push_back("watcher:late"); }
};
CC_TEST_COMPONENT(Watcher) {}
class Still : public Component {};
CC_TEST_COMPONENT(Still) {}

TEST_F(HooksTest, EachTypeGetsTheHooksItOrItsBasesOverride) {
  const struct {
    const char* type;
    std::vector<std::string> frame;  // one frame with one physics step
  } cases[] = {
      {"Walker", {"walker:update"}},
      {"Runner", {"runner:fixed", "runner:update"}},
      {"Watcher", {"watcher:late"}},
      {"Still", {}},
  };
  for (const auto& k : cases) {
    auto world = MakeWorld({CC_TEST_DATA_DIR "/core"});
    Component* c = world->CreateObject(k.type)->AddComponent(k.type);
    ASSERT_NE(c, nullptr) << k.type;
    if (auto* walker = ComponentAs<Walker>(c); walker && std::string(k.type) == "Runner")
      walker->label = "runner";
    world->Frame(0.02f);  // the first tick
    ProbeLog().clear();
    world->Frame(0.02f);
    EXPECT_EQ(ProbeLog(), k.frame) << k.type;
  }
}

TEST_F(HooksTest, InactiveObjectsAreCreatedWhenFirstActivated) {
  GameObject* parent = w->CreateObject("parent");
  parent->SetActive(false);
  GameObject* child = w->CreateObject("child", parent);
  child->AddComponent<Probe>()->label = "c";
  w->Frame(1 / 60.f);
  EXPECT_TRUE(ProbeLog().empty());
  parent->SetActive(true);
  EXPECT_EQ(ProbeLog(), std::vector<std::string>{"c:create"});
  w->Frame(1 / 60.f);
  EXPECT_EQ(ProbeLog()[1], "c:start");
  // Deactivating again stops the ticks but never creates twice.
  ProbeLog().clear();
  parent->SetActive(false);
  w->Frame(1 / 60.f);
  EXPECT_TRUE(ProbeLog().empty());
  parent->SetActive(true);
  w->Frame(1 / 60.f);
  for (const auto& l : ProbeLog()) EXPECT_TRUE(l != "c:create" && l != "c:start") << l;
  EXPECT_FALSE(ProbeLog().empty());
}

// Shows another hidden object from its creation hook, as a fighter's part may show its shield.
class Shower : public Component {
 public:
  Ref<GameObject> target;
  void OnCreate() override {
    ProbeLog().push_back("shower:create");
    if (target) target->SetActive(true);
  }
};
CC_TEST_COMPONENT(Shower) {}

// A creation hook that activates more objects: each component is created once, the inner ones
// while the outer hook runs, and the outer object's later components still after it.
TEST_F(HooksTest, CreationHooksThatActivateObjectsCreateEachComponentOnce) {
  GameObject* hidden = w->CreateObject("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Probe>()->label = "h1";
  hidden->AddComponent<Probe>()->label = "h2";
  GameObject* outer = w->CreateObject("outer");
  outer->SetActive(false);
  outer->AddComponent<Shower>()->target = hidden;
  outer->AddComponent<Probe>()->label = "o";
  outer->SetActive(true);
  EXPECT_EQ(ProbeLog(),
            (std::vector<std::string>{"shower:create", "h1:create", "h2:create", "o:create"}));
  ProbeLog().clear();
  w->Frame(1 / 60.f);
  int starts = 0;
  for (const auto& l : ProbeLog()) starts += l.find(":start") != std::string::npos;
  EXPECT_EQ(starts, 3);
}

// Each pass walks the components with that tick in the order they were made, whatever other
// kinds lie between them; one destroyed alone or with its object leaves every pass it was in.
TEST_F(HooksTest, TickPassesKeepCreationOrderAndLoseDestroyedComponents) {
  auto add = [&](const char* type, const char* label) {
    GameObject* g = w->CreateObject(label);
    g->AddComponent<Still>();
    auto* walker = ComponentAs<Walker>(g->AddComponent(type));
    walker->label = label;
    return walker;
  };
  Walker* a = add("Walker", "a");
  w->CreateObject("watch")->AddComponent<Watcher>();
  Walker* b = add("Runner", "b");
  add("Walker", "c");
  add("Runner", "d");
  w->Frame(0.02f);  // the first ticks
  ProbeLog().clear();
  w->Frame(0.02f);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"b:fixed", "d:fixed", "a:update", "b:update",
                                                  "c:update", "d:update", "watcher:late"}));
  w->Destroy(b);  // the component alone: its object stays
  w->Destroy(&a->gameObject());
  w->Frame(0.02f);
  ProbeLog().clear();
  w->Frame(0.02f);
  EXPECT_EQ(ProbeLog(),
            (std::vector<std::string>{"d:fixed", "c:update", "d:update", "watcher:late"}));
}

TEST_F(HooksTest, ComponentAddedMidFrameStartsNextFrame) {
  GameObject* g = w->CreateObject("a");
  g->AddComponent<Spawner>();
  w->Frame(1 / 60.f);
  // Created at once (before its label was set), but no late tick in the frame it was born in.
  EXPECT_EQ(ProbeLog(), std::vector<std::string>{"p:create"});
  ProbeLog().clear();
  w->Frame(1 / 60.f);
  EXPECT_EQ(ProbeLog().front(), "late-born:start");
}

TEST_F(HooksTest, DisabledComponentIsCreatedButNotTicked) {
  GameObject* g = w->CreateObject("a");
  g->SetActive(false);
  auto* p = g->AddComponent<Probe>();
  p->enabled = false;
  g->SetActive(true);
  w->Frame(0.02f);
  EXPECT_EQ(ProbeLog(), std::vector<std::string>{"p:create"});
  p->enabled = true;
  w->Frame(0.02f);
  EXPECT_EQ(ProbeLog()[1], "p:start");
}

TEST_F(HooksTest, DestroyIsDeferredAndStopsHooksAtOnce) {
  GameObject* g = w->CreateObject("a");
  GameObject* child = w->CreateObject("b", g);
  auto* p = child->AddComponent<Probe>();
  Ref<GameObject> handle = child;
  w->Frame(1 / 60.f);
  ProbeLog().clear();
  w->Destroy(g);
  EXPECT_TRUE(handle);  // still there until the end of the frame
  EXPECT_FALSE(p->isActiveAndEnabled());
  w->Frame(1 / 60.f);
  EXPECT_EQ(ProbeLog(), std::vector<std::string>{"p:destroy"});
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(HooksTest, SlowMotionRunsFewerPhysicsSteps) {
  struct Case {
    float scale;
    int expectedSteps;  // over one second of real time at 60 frames
  };
  for (Case c : {Case{1.f, 50}, Case{0.25f, 12}, Case{0.f, 0}}) {
    auto world = MakeWorld({CC_TEST_DATA_DIR "/core"});
    world->CreateObject("a")->AddComponent<Probe>();
    world->SetTimeScale(c.scale);
    ProbeLog().clear();
    for (int i = 0; i < 60; ++i) world->Frame(1 / 60.f);
    int steps = 0;
    for (auto& l : ProbeLog()) steps += l == "p:fixed";
    EXPECT_NEAR(steps, c.expectedSteps, 1) << "time scale " << c.scale;
  }
}

}  // namespace
}  // namespace cc::test
