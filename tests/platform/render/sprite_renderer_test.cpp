/*
 * Tests sprites from the art file to the screen. The first part loads art through a world's asset
 * store, or straight from bytes, and checks its size, its format and how broken or misplaced files
 * are refused. The second part puts sprites on game objects in the fixture's world, draws frames,
 * and compares the bounds, the draw records and the pixels read back. Its screen arithmetic rests
 * on a 400 by 300 frame with 100 pixels to a world unit, the world origin at pixel (200, 150) and
 * y pointing up; the last test changes that scale by zooming the camera.
 */
#include "platform/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/asset_store.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/render/sprite.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace cc::test {
namespace {

// A sprite as a world over `root` loads it (and keeps it until the world goes).
const Sprite* LoadSprite(World& world, const std::string& path) {
  return world.assets().Get<Sprite>(path);
}

// One art file with the size and format its sprite must report. Sizes are floats because an SVG
// may use physical units: at 96 pixels and 25.4 mm to the inch, 10 mm gives 10 * 96 / 25.4, about
// 37.8 pixels, and 5 mm about 18.9.
struct SizeCase {
  const char* file;
  float width, height;
  Sprite::Format format;
};

class SpriteSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SpriteSizeTest, ReadsThePixelSizeFromTheFile) {
  const SizeCase& c = GetParam();
  auto world = MakeWorld({kRenderData});
  const Sprite* s = LoadSprite(*world, c.file);
  // Stops the test here on a failed load, as the lines below dereference the sprite.
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(s->size().x, c.width, 1e-3f);
  EXPECT_NEAR(s->size().y, c.height, 1e-3f);
  EXPECT_EQ(s->format(), c.format);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpriteSizeTest,
    ::testing::Values(SizeCase{"red.svg", 100, 100, Sprite::Format::Svg},
                      SizeCase{"arrow.svg", 100, 50, Sprite::Format::Svg},  // width beats viewBox
                      SizeCase{"blue_wide.svg", 200, 100, Sprite::Format::Svg},  // viewBox only
                      SizeCase{"millimetres.svg", 10 * 96 / 25.4f, 5 * 96 / 25.4f,
                               Sprite::Format::Svg},
                      SizeCase{"green_4x2.png", 4, 2, Sprite::Format::Png}));

// Each file gets a fresh world, so the error list starts empty for it. The second load must return
// null without adding a line or an error, which shows that the failure is remembered and not tried
// again.
TEST(SpriteLoadTest, UnreadableFilesLogOnceAndGiveNoSprite) {
  for (const char* file : {"no_size.svg", "not_an_image.svg", "missing.svg"}) {
    auto world = MakeWorld({kRenderData});
    LogCapture log;
    EXPECT_EQ(LoadSprite(*world, file), nullptr) << file;
    EXPECT_EQ(LoadSprite(*world, file), nullptr) << file;
    EXPECT_EQ(log.Count(file), 1) << file;
    EXPECT_EQ(world->content().errors().size(), 1u) << file;
  }
}

// A picture path that leaves the content folder is refused before anything is opened, even
// where the file it names is good art (all but the last reach red.svg without the check): one
// line naming it, no sprite, and the refusal is remembered.
TEST(SpriteLoadTest, APathOutsideTheContentFolderIsRefusedOnce) {
  // The elements are std::string so that a NUL can sit inside one. The explicit length 12 covers
  // the 7 characters of red.svg, the NUL and the 4 of .png; without it the string would end at the
  // NUL and become the valid path red.svg.
  const std::string cases[] = {
      kRenderData + "/red.svg",          // absolute
      "../render/red.svg",               // up and back in
      "scenes/../../render/red.svg",     // up past the root from a folder
      std::string("red.svg\0.png", 12),  // what the file system sees ends at the NUL
      "..\\render\\red.svg",             // another system's separators
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    auto world = MakeWorld({kRenderData});
    LogCapture log;
    EXPECT_EQ(LoadSprite(*world, path), nullptr);
    EXPECT_EQ(LoadSprite(*world, path), nullptr);
    ASSERT_EQ(world->content().errors().size(), 1u);
    EXPECT_NE(world->content().errors()[0].find("must stay inside the content folder"),
              std::string::npos)
        << world->content().errors()[0];
    EXPECT_EQ(log.Count("content error: " + path + ": /:"), 1);
  }
  // The control for the loop above: the art itself loads in a world set up the same way, so the
  // refusals come from the spelling of the path and not from a missing or broken file.
  auto world = MakeWorld({kRenderData});
  EXPECT_NE(LoadSprite(*world, "red.svg"), nullptr) << "the same art by its own path";
}

// Art cut short by a failed copy, or garbled: the rasteriser would draw whatever part of it it
// could read. Such a file is refused (one log line when loaded from disk) and draws nothing.
struct SvgTextCase {
  // Doubles as the suffix of the generated test's name, so it must be unique in the list and hold
  // only letters, digits or underscores.
  const char* name;
  const char* text;
  bool accepted;
};

class SvgTextTest : public ::testing::TestWithParam<SvgTextCase> {};

// Calls the decoder directly, with no world or file, so only the text decides the result. The text
// is read as a C string, so a case can't contain a NUL: everything after it would be dropped.
TEST_P(SvgTextTest, OnlyAWholeSvgDocumentMakesASprite) {
  const std::string text = GetParam().text;
  auto sprite = Sprite::FromBytes("art.svg", std::vector<unsigned char>(text.begin(), text.end()));
  EXPECT_EQ(sprite != nullptr, GetParam().accepted) << text;
}

// A root tag with a valid size, joined to the neighbouring literals at compile time. Because the
// size is present, a rejected case can't be put down to a missing one.
#define CC_SVG_OPEN "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
INSTANTIATE_TEST_SUITE_P(
    Texts, SvgTextTest,
    ::testing::Values(
        SvgTextCase{"Whole", CC_SVG_OPEN "<g id=\"a>b\"><rect width=\"5\" height=\"5\"/></g></svg>",
                    true},
        SvgTextCase{"WithProlog",
                    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- art -->\n<!DOCTYPE svg [<!ENTITY "
                    "a \"b\">]>\n" CC_SVG_OPEN "<![CDATA[ <x> ]]></svg>\n<!-- end -->\n",
                    true},
        SvgTextCase{"CutInAPath", CC_SVG_OPEN "<path d=\"M0 0 L10 10 L", false},
        SvgTextCase{"CutAfterAnElement", CC_SVG_OPEN "<rect width=\"5\" height=\"5\"/>", false},
        SvgTextCase{"CutInAComment", CC_SVG_OPEN "<!-- a", false},
        SvgTextCase{"TagsCrossed", CC_SVG_OPEN "<g><a></g></a></svg>", false},
        SvgTextCase{"GarbageBefore", "\x89garbage\x01\x02" CC_SVG_OPEN "</svg>", false},
        SvgTextCase{"GarbageAfter", CC_SVG_OPEN "</svg>\x13\x37 junk", false},
        SvgTextCase{"SecondRoot", CC_SVG_OPEN "</svg>" CC_SVG_OPEN "</svg>", false},
        SvgTextCase{"OtherRoot", "<html><svg width=\"10\" height=\"10\"></svg></html>", false}),
    [](const auto& info) { return std::string(info.param.name); });
#undef CC_SVG_OPEN

TEST(SpriteLoadTest, ATruncatedSvgFileLogsOneLineNamingIt) {
  // The process id keeps test processes running side by side from writing into, or deleting, each
  // other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cc-svg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ifstream in(std::string(kRenderData) + "/arrow.svg", std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the first two thirds of the bytes, so a 300-byte file would be cut to 200. The stream
    // is a temporary that closes at the end of the statement, which puts the data on disk before
    // the world reads it.
    std::ofstream(dir / "cut.svg", std::ios::binary) << whole.substr(0, whole.size() * 2 / 3);
  }
  std::ofstream(dir / "project.json") << "{}";
  auto world = MakeWorld({dir.string()});
  LogCapture log;
  EXPECT_EQ(LoadSprite(*world, "cut.svg"), nullptr);
  EXPECT_EQ(LoadSprite(*world, "cut.svg"), nullptr);
  // Two loads, one line. Counting the file name and the reason separately shows that neither turns
  // up in a second line. These are EXPECT checks, so a failure still reaches the removal of the
  // folder below.
  EXPECT_EQ(log.Count("cut.svg"), 1) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(log.Count("a truncated or malformed SVG"), 1) << ::testing::PrintToString(log.lines());
  std::filesystem::remove_all(dir);
}

// The shipped art (and this test folder's) must pass the same check.
TEST(SpriteLoadTest, EveryShippedSvgIsWhole) {
  // Counts the files checked, so that a wrong or empty folder fails the test instead of passing
  // with nothing looked at.
  int seen = 0;
  for (const std::string& root : {std::string(CC_CONTENT_DIR), std::string(kRenderData)})
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      // These two are the broken samples that the unreadable-files test needs to fail, so they are
      // left out by name. Another deliberately broken SVG in either folder must be added here too.
      if (e.path().extension() != ".svg" || e.path().filename() == "no_size.svg" ||
          e.path().filename() == "not_an_image.svg")
        continue;
      std::ifstream in(e.path(), std::ios::binary);
      // The extra parentheses around the first iterator are needed: without them the line would
      // declare a function instead of a vector.
      std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
      EXPECT_NE(Sprite::FromBytes(e.path().string(), std::move(bytes)), nullptr) << e.path();
      ++seen;
    }
  EXPECT_GT(seen, 0);
}

// Transform cases for the arrow (100×50 px, so 1 × 0.5 units at 100 pixels per unit).
struct PoseCase {
  // Names the generated test, as in the SVG text cases.
  const char* name;
  Vec2 position;
  float rotation;
  Vec2 scale;
  Vec2 pivot;
  bool flipX;
  // Parent pose (identity when scale is 1 and the rest 0).
  Vec2 parentPosition;
  float parentRotation;
  Vec2 parentScale;
  Bounds expected;  // extents 0: not given by hand, only compared with the drawn pixels
};

// Expected boxes are the half size 0.5 × 0.25 carried through the pose. At 30 degrees the half
// width is 0.5 * 0.866 + 0.25 * 0.5 = 0.558 and the half height 0.5 * 0.5 + 0.25 * 0.866 = 0.467.
// A pivot of (0, 0) puts the bottom left corner on the object, so the centre moves to (0.5, 0.25).
// Mirroring about a pivot on the left edge moves the centre to x = -0.5.
const PoseCase kPoses[] = {
    {"Identity", {0, 0}, 0, {1, 1}, {0.5f, 0.5f}, false, {}, 0, {1, 1}, {{0, 0}, {0.5f, 0.25f}}},
    {"Moved",
     {0.4f, -0.3f},
     0,
     {1, 1},
     {0.5f, 0.5f},
     false,
     {},
     0,
     {1, 1},
     {{0.4f, -0.3f}, {0.5f, 0.25f}}},
    {"QuarterTurn",
     {0, 0},
     90,
     {1, 1},
     {0.5f, 0.5f},
     false,
     {},
     0,
     {1, 1},
     {{0, 0}, {0.25f, 0.5f}}},
    {"Turned30",
     {0, 0},
     30,
     {1, 1},
     {0.5f, 0.5f},
     false,
     {},
     0,
     {1, 1},
     {{0, 0}, {0.5f * 0.8660254f + 0.25f * 0.5f, 0.5f * 0.5f + 0.25f * 0.8660254f}}},
    {"PivotBottomLeft",
     {0, 0},
     0,
     {1, 1},
     {0, 0},
     false,
     {},
     0,
     {1, 1},
     {{0.5f, 0.25f}, {0.5f, 0.25f}}},
    {"MirroredByScale",
     {0, 0},
     0,
     {-1, 1},
     {0, 0.5f},
     false,
     {},
     0,
     {1, 1},
     {{-0.5f, 0}, {0.5f, 0.25f}}},
    {"FlipX", {0, 0}, 0, {1, 1}, {0, 0.5f}, true, {}, 0, {1, 1}, {{-0.5f, 0}, {0.5f, 0.25f}}},
    {"ScaledUp", {0, 0}, 0, {2, 1.5f}, {0.5f, 0.5f}, false, {}, 0, {1, 1}, {{0, 0}, {1, 0.375f}}},
    {"MirroredAndTurnedParent",
     {0.2f, 0.1f},
     20,
     {-0.8f, 1.2f},
     {0.3f, 0.6f},
     false,
     {-0.3f, 0.2f},
     -35,
     {1.1f, 1.1f},
     {}},
    {"NonUniformParentShears",
     {0.1f, 0},
     40,
     {1, 1},
     {0.5f, 0.5f},
     false,
     {0, 0},
     0,
     {1.6f, 0.7f},
     {}},
};

// Takes the parameter through WithParamInterface because RenderFixture already brings in the test
// base class; TestWithParam would bring in a second one.
class SpriteBoundsTest : public RenderFixture, public ::testing::WithParamInterface<PoseCase> {
 protected:
  // Builds a parent and a child arrow from the case. The child's values are local, so the parent's
  // turn and scale apply on top of them, and an uneven parent scale over a turned child shears the
  // arrow.
  SpriteRenderer* Pose(const PoseCase& c) {
    GameObject* parent = world->CreateObject("Parent");
    parent->transform().localPosition = c.parentPosition;
    parent->transform().localRotation = c.parentRotation;
    parent->transform().localScale = {c.parentScale.x, c.parentScale.y, 1};
    GameObject* g = world->CreateObject("Arrow", parent);
    g->transform().localPosition = c.position;
    g->transform().localRotation = c.rotation;
    g->transform().localScale = {c.scale.x, c.scale.y, 1};
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite.path = "arrow.svg";
    sr->pivot = c.pivot;
    sr->flipX = c.flipX;
    return sr;
  }
};

TEST_P(SpriteBoundsTest, BoundsMatchTheHandValueTheRecordAndThePixels) {
  const PoseCase& c = GetParam();
  AddCamera(Color::Black());
  SpriteRenderer* sr = Pose(c);
  // Read before the first frame, so the bounds must come from the pose and the art alone, not from
  // something left by drawing.
  const Bounds b = sr->bounds();
  if (c.expected.extents.x > 0) {
    EXPECT_NEAR(b.center.x, c.expected.center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.expected.center.y, 1e-4f);
    EXPECT_NEAR(b.extents.x, c.expected.extents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, c.expected.extents.y, 1e-4f);
  }

  Frame();
  const auto& drawn = render->drawn();
  auto it = std::find_if(drawn.begin(), drawn.end(),
                         [](const DrawRecord& r) { return r.kind == DrawRecord::Kind::Sprite; });
  ASSERT_NE(it, drawn.end());
  EXPECT_NEAR(it->worldBounds.center.x, b.center.x, 1e-5f);
  EXPECT_NEAR(it->worldBounds.center.y, b.center.y, 1e-5f);
  EXPECT_NEAR(it->worldBounds.extents.x, b.extents.x, 1e-5f);
  EXPECT_NEAR(it->worldBounds.extents.y, b.extents.y, 1e-5f);

  // The box around every lit pixel, back in world units: within two pixels of the bounds.
  int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Color p = PixelAt(x, y);
      // The arrow is red and green on black, so the sum catches both halves, while the threshold
      // drops the faintest edge pixels.
      if (p.r + p.g > 0.5f) {
        minX = std::min(minX, x);
        // The far edge of the pixel, not its index: pixels 150 to 249 lit give the box 150 to 250,
        // which is the full 100 pixels.
        maxX = std::max(maxX, x + 1);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y + 1);
      }
    }
  ASSERT_GE(maxX, 0) << "nothing drawn";
  const float px = 0.01f;  // one pixel in world units
  // Undoes the screen mapping: for the identity pose the left edge is (150 - 200) * 0.01 = -0.5.
  EXPECT_NEAR(b.min().x, (minX - 200) * px, 2 * px);
  EXPECT_NEAR(b.max().x, (maxX - 200) * px, 2 * px);
  EXPECT_NEAR(b.min().y, (minY - 150) * px, 2 * px);
  EXPECT_NEAR(b.max().y, (maxY - 150) * px, 2 * px);
}

INSTANTIATE_TEST_SUITE_P(Poses, SpriteBoundsTest, ::testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the same posed arrow in the fixture's world and in one where no render system is
// installed here. The boxes must be exactly equal, without a tolerance.
TEST_F(RenderFixture, BoundsNeedNoRenderSystem) {
  TestWorldOptions o;
  o.contentRoot = kRenderData;
  auto bare = MakeWorld(o);
  for (World* w : {world.get(), bare.get()}) {
    GameObject* g = w->CreateObject("Arrow");
    g->transform().localRotation = 30;
    g->transform().localScale = {-2, 1, 1};
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite.path = "arrow.svg";
  }
  const Bounds a = world->FindObjectOfType<SpriteRenderer>()->bounds();
  const Bounds b = bare->FindObjectOfType<SpriteRenderer>()->bounds();
  EXPECT_EQ(a.center, b.center);
  EXPECT_EQ(a.extents, b.extents);
  // Rules out two equal but empty boxes. Scaled by 2 the half width is 1, and turned by 30 degrees
  // it becomes 1 * 0.866 + 0.25 * 0.5 = 0.991.
  EXPECT_GT(a.extents.x, 0.9f);
}

// The four arrows are placed so that none overlaps another, and each is sampled a quarter unit
// either side of its centre, well inside one colour. The plain arrow is red on the left and green
// on the right, so both kinds of mirroring must swap them.
TEST_F(RenderFixture, MirroringShowsTheArtTheOtherWayRound) {
  AddCamera(Color::Black());
  AddSprite("Plain", "arrow.svg", {0, 0.5f});
  SpriteRenderer* scaled = AddSprite("Scaled", "arrow.svg", {0, -0.5f});
  scaled->transform().localScale = {-1, 1, 1};
  SpriteRenderer* flipped = AddSprite("Flipped", "arrow.svg", {-1.2f, 0});
  flipped->flipX = true;
  SpriteRenderer* turned = AddSprite("Turned", "arrow.svg", {1.4f, 0});
  turned->transform().localRotation = 90;  // red half at the bottom
  Frame();
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  // Screen point of world (x, y).
  auto at = [&](float x, float y) { return PixelAt(200 + int(x * 100), 150 + int(y * 100)); };
  EXPECT_TRUE(ColorNear(at(-0.25f, 0.5f), red));
  EXPECT_TRUE(ColorNear(at(0.25f, 0.5f), green));
  EXPECT_TRUE(ColorNear(at(-0.25f, -0.5f), green));
  EXPECT_TRUE(ColorNear(at(0.25f, -0.5f), red));
  EXPECT_TRUE(ColorNear(at(-1.45f, 0), green));
  EXPECT_TRUE(ColorNear(at(-0.95f, 0), red));
  EXPECT_TRUE(ColorNear(at(1.4f, -0.25f), red));
  EXPECT_TRUE(ColorNear(at(1.4f, 0.25f), green));
}

TEST_F(RenderFixture, SpriteWithoutArtDrawsNothingAndKeepsRunning) {
  AddCamera();
  LogCapture log;
  SpriteRenderer* sr = AddSprite("Ghost", "missing_art.svg", {0.5f, 0.5f});
  Frame();
  Frame();
  EXPECT_EQ(log.Count("missing_art.svg"), 1);
  // Without art the box shrinks to a point at the object's position.
  EXPECT_EQ(sr->bounds().center, Vec2(0.5f, 0.5f));
  EXPECT_EQ(sr->bounds().extents, Vec2());
  for (const DrawRecord& r : render->drawn()) EXPECT_NE(r.kind, DrawRecord::Kind::Sprite);
}

TEST_F(RenderFixture, SvgArtIsRasterisedAtItsShownSizeAndOnlyAgainAfterABigChange) {
  Camera* cam = AddCamera(Color::Black());
  AddSprite("Arrow", "arrow.svg", {0, 0});
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(render->stats().spriteImagesMade, 1);
  // A camera easing its zoom a little: the image is filtered, not rasterised again...
  for (int i = 0; i < 10; ++i) {
    // Ten steps of 0.995 multiply to about 0.951, so the arrow ends up only some 5% larger than
    // its image.
    cam->orthographicSize *= 0.995f;
    Frame();
  }
  EXPECT_EQ(render->stats().spriteImagesMade, 1);
  // ...until it settles noticeably away from the rasterised size.
  cam->orthographicSize = 1.2f;
  Frame();
  EXPECT_EQ(render->stats().spriteImagesMade, 2);
  // Three times as large: drawn from a fresh, sharp image with a crisp red/green seam (a
  // stretched 100-pixel image would smear it over three pixels).
  cam->orthographicSize = 0.5f;
  Frame();
  EXPECT_EQ(render->stats().spriteImagesMade, 3);
  // The arrow is now 300 pixels wide with its seam at x = 200. The centres of pixels 198 and 201
  // lie 1.5 pixels either side of it, so even slight smearing would break the tight tolerance.
  EXPECT_TRUE(ColorNear(PixelAt(198, 150), {1, 0, 0, 1}, 0.05f));
  EXPECT_TRUE(ColorNear(PixelAt(201, 150), {0, 1, 0, 1}, 0.05f));
}

}  // namespace
}  // namespace cc::test
