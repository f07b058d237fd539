// Bodies and colliders as content authors write them: every field by its registered name.
#include "physics_fixture.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"

namespace cc::test {
namespace {

TEST_F(PhysicsTest, SceneContentLoadsAndLands) {
  LogCapture log;
  ASSERT_TRUE(w->LoadSceneNow("Drop"));
  GameObject* dino = w->Find("Dino");
  ASSERT_NE(dino, nullptr);
  auto* rb = dino->GetComponent<Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass, 80);
  EXPECT_FLOAT_EQ(rb->gravityScale, 2);
  EXPECT_TRUE(rb->freezeRotation);
  EXPECT_FLOAT_EQ(rb->linearDamping, 0.1f);
  auto* belly = dino->Find("Belly")->GetComponent<CapsuleCollider2D>();
  EXPECT_TRUE(belly->isHorizontal);
  EXPECT_EQ(belly->offset, (Vec2{0, 0.5f}));
  EXPECT_EQ(dino->Find("Crest")->GetComponent<PolygonCollider2D>()->points.size(), 3u);
  auto* hand = dino->Find("Hand")->GetComponent<BoxCollider2D>();
  EXPECT_TRUE(hand->isTrigger);
  EXPECT_FLOAT_EQ(hand->bounciness, 0.2f);
  EXPECT_FLOAT_EQ(w->Find("Floor")->GetComponent<BoxCollider2D>()->friction, 0.8f);

  // The zero-sized box is named once, at load, and left out.
  EXPECT_EQ(log.Count("content error"), 1) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.Contains("BoxCollider2D on Dino/Broken: size"));

  Steps(150);
  // The belly capsule (bottom at the body's origin) rests on the floor; the mirrored hand
  // sits on the left of the body.
  EXPECT_NEAR(dino->transform().position().y, 0, 0.02f);
  EXPECT_NEAR(hand->bounds().center.x, -0.8f, 1e-4f);
  EXPECT_EQ(log.Count("content error"), 1);
}

// Numbers far beyond what a fight needs, each in one place of an otherwise sound scene: Box2D
// would assert (and end the game) on every one of them. Each is one content error naming the
// file and the JSON path; the value falls back and the scene runs.
struct HugeCase {
  const char* name;
  const char* body;  // components of "Dino" (a body with a box), or a whole object
  const char* jsonPath;
};

class HugeNumberTest : public PhysicsTest, public ::testing::WithParamInterface<HugeCase> {};

TEST_P(HugeNumberTest, IsAContentErrorAtItsPathAndTheSceneRuns) {
  const HugeCase& tc = GetParam();
  const std::string text = std::string(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5],
       "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
      )") + tc.body + "]}";
  LogCapture log;
  std::vector<GameObject*> roots;
  ASSERT_TRUE(w->content().BuildSceneFromText(text, "scenes/Huge.json", roots));
  w->content().Activate(roots);
  Steps(60);
  ASSERT_EQ(w->content().errors().size(), 1u) << ::testing::PrintToString(log.lines());
  const std::string& e = w->content().errors().front();
  EXPECT_NE(e.find("scenes/Huge.json: " + std::string(tc.jsonPath) + ": "), std::string::npos) << e;
  EXPECT_NE(e.find("between -"), std::string::npos) << e;
  for (GameObject* r : roots)
    if (auto* rb = r->GetComponent<Rigidbody2D>()) {
      EXPECT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y));
      EXPECT_LE(std::fabs(rb->position().x), Physics2D::kMaxExtent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Content, HugeNumberTest,
    ::testing::Values(
        HugeCase{
            "WallSize",
            R"({"name": "Wall", "components": [{"type": "BoxCollider2D", "size": [1e19, 2]}]})",
            "/objects/1/components/0/size"},
        HugeCase{"FighterBox", R"({"name": "Dino", "position": [0, 3], "components": [
                   {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1e20]}]})",
                 "/objects/1/components/1/size"},
        HugeCase{"FighterAtFarX", R"({"name": "Dino", "position": [1e20, 3], "components": [
                   {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]})",
                 "/objects/1/position"},
        HugeCase{"Scale", R"({"name": "Dino", "scale": [1e20, 1], "components": [
                   {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]})",
                 "/objects/1/scale"},
        HugeCase{
            "Radius",
            R"({"name": "Ball", "components": [{"type": "CircleCollider2D", "radius": 1e19}]})",
            "/objects/1/components/0/radius"},
        HugeCase{"Capsule", R"({"name": "Pill", "components": [
                   {"type": "CapsuleCollider2D", "size": [-1e25, 1]}]})",
                 "/objects/1/components/0/size"},
        HugeCase{"PolygonPoint", R"({"name": "Crest", "components": [{"type": "PolygonCollider2D",
                   "points": [[0, 0], [1e20, 0], [0, 1]]}]})",
                 "/objects/1/components/0/points"},
        HugeCase{"Offset", R"({"name": "Dino", "position": [0, 3], "components": [
                   {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "offset": [0, 3e9]}]})",
                 "/objects/1/components/1/offset"},
        HugeCase{"Mass", R"({"name": "Dino", "position": [0, 3], "components": [
                   {"type": "Rigidbody2D", "mass": 1e30}, {"type": "BoxCollider2D"}]})",
                 "/objects/1/components/0/mass"},
        HugeCase{"GravityScale", R"({"name": "Dino", "position": [0, 3], "components": [
                   {"type": "Rigidbody2D", "gravityScale": -1e38}, {"type": "BoxCollider2D"}]})",
                 "/objects/1/components/0/gravityScale"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc::test
