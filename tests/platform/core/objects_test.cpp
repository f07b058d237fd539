/*
 * Exercises how a World copies, links, places, finds and removes its objects. Each test builds its
 * own world, puts objects and Probe components into it, changes something and reads the result
 * back through handles or lookups. Probe serves here mainly as a holder of references to an
 * object, to a component and to a list of objects. Raw pointers are followed only while their
 * target lives; what remains after a removal is asked of a Ref.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/probe.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

TEST(Objects, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  GameObject* outside = w->CreateObject("outside");
  GameObject* root = w->CreateObject("root");
  GameObject* arm = w->CreateObject("arm", root);
  auto* rp = root->AddComponent<Probe>();
  auto* ap = arm->AddComponent<Probe>();
  rp->other = arm;      // inside the subtree
  rp->peer = ap;        // inside, a component
  ap->other = outside;  // outside
  rp->list = {arm, outside};

  // The references are set before the copy, so the copy has to redirect them: those to arm or its
  // Probe must lead to the copied arm, while those to outside stay as they are. List elements are
  // treated one by one, so one list can mix both kinds.
  GameObject* copy = w->Instantiate(*root);
  GameObject* copyArm = copy->Find("arm");
  ASSERT_NE(copyArm, nullptr);
  auto* cp = copy->GetComponent<Probe>();
  EXPECT_EQ(cp->other.get(), copyArm);
  EXPECT_EQ(cp->peer.get(), copyArm->GetComponent<Probe>());
  EXPECT_EQ(copyArm->GetComponent<Probe>()->other.get(), outside);
  ASSERT_EQ(cp->list.size(), 2u);
  EXPECT_EQ(cp->list[0].get(), copyArm);
  EXPECT_EQ(cp->list[1].get(), outside);
  EXPECT_NE(cp, rp);
}

TEST(Objects, HandlesReadEmptyOnceTheTargetIsDestroyedEvenWhenSlotsAreReused) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  GameObject* a = w->CreateObject("a");
  Ref<GameObject> ref = a;
  Ref<Probe> comp = a->AddComponent<Probe>();
  w->Destroy(a);
  w->Frame(1 / 60.f);
  // New objects and Probes may take over the slots just given up. A handle that remembered only a
  // slot index would then lead to a filler instead of reading empty.
  for (int i = 0; i < 10; ++i) w->CreateObject("filler")->AddComponent<Probe>();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
}

// Each world keeps its own ids: the same slot in two worlds names two objects, and a handle
// whose world is gone reads empty even when a new world takes that world's place.
TEST(Objects, HandlesResolveOnlyInTheirOwnWorld) {
  auto one = MakeWorld({CC_TEST_DATA_DIR "/core"});
  auto two = MakeWorld({CC_TEST_DATA_DIR "/core"});
  GameObject* a = one->CreateObject("a");
  Ref<Probe> pa = a->AddComponent<Probe>();
  GameObject* b = two->CreateObject("b");
  Ref<Probe> pb = b->AddComponent<Probe>();
  EXPECT_EQ(a->id().index, b->id().index) << "both tables start from the same slot";
  // The indices are equal, so the ids must differ in something besides the index; that is what
  // keeps a handle from resolving in the wrong world.
  EXPECT_NE(a->id(), b->id());
  EXPECT_EQ(Ref<GameObject>(a).get(), a);
  EXPECT_EQ(Ref<GameObject>(b).get(), b);
  EXPECT_EQ(pa->gameObject().name, "a");
  EXPECT_EQ(pb->gameObject().name, "b");

  Ref<GameObject> stale = a;
  one.reset();
  EXPECT_FALSE(stale);
  EXPECT_FALSE(pa);
  auto three = MakeWorld({CC_TEST_DATA_DIR "/core"});
  GameObject* c = three->CreateObject("c");
  c->AddComponent<Probe>();
  // The id kept in the handle can still be read after its world is gone. The equal index shows
  // that c sits in the very slot the stale handle names.
  EXPECT_EQ(c->id().index, stale.id().index);
  EXPECT_FALSE(stale) << "a new world in the old world's place does not adopt its handles";
  EXPECT_EQ(pb->gameObject().name, "b");
}

TEST(Objects, TransformsComposeThroughTheParentChainIncludingMirroring) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  GameObject* root = w->CreateObject("root");
  GameObject* body = w->CreateObject("Body", root);
  GameObject* neck = w->CreateObject("Neck", body);
  root->transform().localPosition = {10, 0, 0};
  root->transform().localScale = {-2, 2, 1};  // turned around, twice the size
  body->transform().localPosition = {1, 1, 0};
  neck->transform().localPosition = {0.5f, 0, 0};
  Vec3 p = neck->transform().position();
  // The neck sits at 0.5 + 1 = 1.5 in root's space; root's scale makes that -3 and its position 10
  // - 3 = 7. For y it is (0 + 1) * 2 = 2.
  EXPECT_FLOAT_EQ(p.x, 10 - 2 * 1.5f);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_EQ(root->Find("Body/Neck"), neck);
  EXPECT_EQ(root->Find("Body/Nope"), nullptr);
  // SetPosition takes world coordinates and has to undo the mirrored parent chain: x becomes (0 -
  // 10) / -2 - 1 = 4 and y becomes 0 / 2 - 1 = -1 in body's space.
  neck->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(neck->transform().position().x, 0, 1e-5);
  EXPECT_NEAR(neck->transform().position().y, 0, 1e-5);
}

// A part's matrix keeps the trigonometry of its last rotation; whatever the rotation went
// through, the matrix must be the one worked out afresh, to the bit (the physics reads it).
TEST(Objects, ALocalMatrixIsWorkedOutAfreshForEveryRotationAndScale) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  Transform& t = w->CreateObject("part")->transform();
  t.localPosition = {1.5f, -2, 0};
  struct Pose {
    float rotation, sx, sy;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The order matters, since each pose follows on what the previous one left behind. 30 repeats
  // with the same and with another scale; 0 and -0 follow each other because they compare equal
  // yet give sines of different sign; NaN does not even equal itself, and 30 after it must come
  // out right again.
  const Pose poses[] = {{0, 1, 1},     {30, 1, 1},      {30, 1, 1},   {30, -2, 0.5f},
                        {-0.f, 1, 1},  {0, 1, 1},       {-0.f, 3, 1}, {90, 1, 1},
                        {1e-7f, 1, 1}, {-725.5f, 1, 2}, {nan, 1, 1},  {30, 1, 1}};
  for (const Pose& p : poses) {
    t.localRotation = p.rotation;
    t.localScale = {p.sx, p.sy, 1};
    const float rad = p.rotation * mathf::kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Transform::Affine want{cs * p.sx, sn * p.sx, -sn * p.sy, cs * p.sy, 1.5f, -2};
    const Transform::Affine got = t.localMatrix();
    // Bytes are compared because == would accept 0 for -0 and reject NaN against NaN. The expected
    // values therefore have to be computed with the same float operations as the matrix.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
        << "rotation " << p.rotation << " (sign " << std::signbit(p.rotation) << "), scale " << p.sx
        << " x " << p.sy << ": b " << got.b << " against " << want.b;
  }
}

TEST(Objects, FindByTypeAndTagSeesOnlyActiveObjects) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  GameObject* a = w->CreateObject("a");
  a->tag = "Player";
  a->AddComponent<Probe>()->label = "a";
  GameObject* b = w->CreateObject("b");
  b->AddComponent<Probe>()->label = "b";
  b->SetActive(false);
  EXPECT_EQ(w->FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(w->FindWithTag("Player"), a);
  a->SetActive(false);
  EXPECT_EQ(w->FindWithTag("Player"), nullptr);
  EXPECT_EQ(w->FindObjectOfType<Probe>(), nullptr);
}

TEST(Objects, PersistentObjectsSurviveSceneLoadsAndOthersGo) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  ASSERT_TRUE(w->LoadSceneNow("Simple"));
  GameObject* keep = w->CreateObject("music");
  w->DontDestroyOnLoad(keep);
  Ref<GameObject> sceneObj = w->Find("Root");
  ASSERT_TRUE(sceneObj);
  ASSERT_TRUE(w->LoadSceneNow("Simple"));
  // The second load makes a new Root, so the lookup by name succeeds below although the handle to
  // the old one is empty.
  EXPECT_FALSE(sceneObj);
  EXPECT_NE(w->Find("music"), nullptr);
  EXPECT_NE(w->Find("Root"), nullptr);
  EXPECT_EQ(w->sceneName(), "Simple");
}

}  // namespace
}  // namespace cc::test
