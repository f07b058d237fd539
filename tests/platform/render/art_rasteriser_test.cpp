// Art made ahead and kept between runs is the same art: what a worker makes, what the cache
// folder gives back and what is rasterised on the spot agree pixel for pixel, art of any shape
// is made the size asked (so its file is found next time), and a damaged cache file is
// noticed, said once and made again.
#include "platform/render/internal/art_rasteriser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/asset_store.h"
#include "platform/internal/cache_file.h"
#include "platform/log.h"
#include "platform/render/sprite.h"
#include "render_fixture.h"
#include "support/scratch_path.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

class ArtRasteriserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder =
        ScratchPath("art_cache_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    world = MakeWorld({kRenderData});
    sprite = world->assets().Get<Sprite>("arrow.svg");
    ASSERT_NE(sprite, nullptr);
  }
  void TearDown() override {
    ArtRasteriser::SetWorkers(0);
    ArtRasteriser::SetCacheFolder("");
    fs::remove_all(folder);
  }
  ArtRasteriser::Image Make(float scale) { return Make(*sprite, scale); }
  static ArtRasteriser::Image Make(const Sprite& art, float scale) {
    ArtRasteriser::Image img;
    std::string why;
    EXPECT_TRUE(ArtRasteriser::Rasterise(art, scale, img, why)) << why;
    return img;
  }
  std::vector<fs::path> CacheFiles() const {
    std::vector<fs::path> files;
    if (fs::exists(folder))
      for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    return files;
  }

  fs::path folder;
  std::unique_ptr<World> world;  // holds the sprite
  const Sprite* sprite = nullptr;
};

TEST_F(ArtRasteriserTest, WorkersAndTheCacheFolderGiveTheSamePixels) {
  const ArtRasteriser::Image here = Make(1.7f);
  ASSERT_GT(here.w, 0);

  ArtRasteriser::SetWorkers(3);
  ArtRasteriser::SetCacheFolder(folder.string());
  ArtRasteriser::Prefetch(*sprite, 1.7f);
  const ArtRasteriser::Image ahead = Make(1.7f);
  EXPECT_EQ(ahead.px, here.px);
  ASSERT_EQ(CacheFiles().size(), 1u) << "one file per content and size";

  ArtRasteriser::SetWorkers(0);  // the single-threaded path reads the folder itself
  const ArtRasteriser::Image kept = Make(1.7f);
  EXPECT_EQ(kept.w, here.w);
  EXPECT_EQ(kept.px, here.px);
}

// Sizes at which the SVG loader, left to itself, makes one side a pixel long.
struct OddSize {
  const char* name;
  const char* file;
  float scale;
};

class OddSizedArt : public ArtRasteriserTest, public ::testing::WithParamInterface<OddSize> {};

TEST_P(OddSizedArt, IsMadeTheSizeAskedAndFoundInTheCacheNextTime) {
  const Sprite* art = world->assets().Get<Sprite>(GetParam().file);
  ASSERT_NE(art, nullptr);
  int w = 0, h = 0;
  ArtRasteriser::SizeFor(*art, GetParam().scale, w, h);
  ArtRasteriser::SetCacheFolder(folder.string());
  LogCapture log;
  const ArtRasteriser::Image made = Make(*art, GetParam().scale);
  EXPECT_EQ(made.w, w);
  EXPECT_EQ(made.h, h);
  EXPECT_EQ(made.px.size(), static_cast<size_t>(w) * h);
  ASSERT_EQ(CacheFiles().size(), 1u);
  // As at the next start: the file is read, not refused and made again.
  const ArtRasteriser::Image kept = Make(*art, GetParam().scale);
  EXPECT_EQ(log.lines().size(), 0u) << (log.lines().empty() ? "" : log.lines()[0]);
  EXPECT_EQ(kept.w, w);
  EXPECT_EQ(kept.px, made.px);
}

INSTANTIATE_TEST_SUITE_P(Sprites, OddSizedArt,
                         ::testing::Values(OddSize{"OneRowTaller", "strip.svg", 0.7199f},
                                           OddSize{"OneColumnWider", "odd_sides.svg", 0.6938f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Damage {
  const char* name;
  void (*apply)(const fs::path&);
};

class DamagedCache : public ArtRasteriserTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCache, IsSaidOnceAndMadeAgain) {
  const ArtRasteriser::Image want = Make(2.f);
  ArtRasteriser::SetCacheFolder(folder.string());
  Make(2.f);  // fills the folder
  ASSERT_EQ(CacheFiles().size(), 1u);
  GetParam().apply(CacheFiles()[0]);

  LogCapture log;
  const ArtRasteriser::Image got = Make(2.f);
  EXPECT_EQ(got.px, want.px);
  EXPECT_EQ(log.Count("is made again", LogLevel::Warning), 1);
  log.Clear();
  EXPECT_EQ(Make(2.f).px, want.px);
  EXPECT_EQ(log.lines().size(), 0u) << "the file was written again whole";
}

void Truncate(const fs::path& p) {
  fs::resize_file(p, fs::file_size(p) / 2);
}
void FlipAPixel(const fs::path& p) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(fs::file_size(p) - 7));
  f.put('\x5a');
}
void Garbage(const fs::path& p) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << "not an image at all";
}
void Empty(const fs::path& p) {
  std::ofstream(p, std::ios::binary | std::ios::trunc);
}
// As older builds kept some art: a row more than the size the file is named for, under the
// same key.
void OneRowTooMany(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  uint64_t key = 0;
  std::memcpy(&key, bytes.data() + 8, sizeof key);  // after the 8-byte mark
  std::string pixels = bytes.substr(32);
  pixels += std::string(pixels.size() / 100, '\0');  // the arrow at 2x: 200 x 100
  fs::remove(p);
  CacheFile::Write(p.string(), key, pixels.data(), pixels.size());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedCache,
                         ::testing::Values(Damage{"CutShort", Truncate},
                                           Damage{"OnePixelChanged", FlipAPixel},
                                           Damage{"NotACacheFile", Garbage}, Damage{"Empty", Empty},
                                           Damage{"OneRowTooMany", OneRowTooMany}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc::test
