#include "platform/audio/clip_workers.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/internal/audio_synth.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/scratch_path.h"
#include "support/test_world.h"

namespace cc {
namespace {

// Every queued piece comes back once, with its own result, whichever thread made it.
TEST(ClipWorkers, EveryPieceComesBackOnceWithItsOwnResult) {
  ClipWorkers workers(3);
  std::vector<AudioClip> clips(40);
  for (size_t i = 0; i < clips.size(); ++i)
    workers.Queue(&clips[i], [i] {
      return ClipWorkers::Made{std::vector<float>(i + 1, static_cast<float>(i)), ""};
    });
  workers.WaitAll();
  EXPECT_EQ(workers.unfinished(), 0u);
  std::vector<ClipWorkers::Finished> done;
  ASSERT_TRUE(workers.TakeFinished(done));
  ASSERT_EQ(done.size(), clips.size());
  std::vector<int> seen(clips.size());
  for (const auto& f : done) {
    const size_t i = static_cast<size_t>(f.clip - clips.data());
    ASSERT_LT(i, clips.size());
    ++seen[i];
    EXPECT_EQ(f.made.samples, std::vector<float>(i + 1, static_cast<float>(i)));
  }
  EXPECT_EQ(seen, std::vector<int>(clips.size(), 1));
  EXPECT_FALSE(workers.TakeFinished(done)) << "taken once";
  EXPECT_TRUE(done.empty());
}

// Going away with work queued waits only for what is running; the rest never starts. The
// running piece lasts until the going-away has dropped the queued ones (their shared token dies
// with them), so the one thread can reach a second piece only if they were not dropped, however
// slowly the main thread gets there.
TEST(ClipWorkers, GoingAwayDropsWorkNotYetStarted) {
  std::atomic<int> started{0};
  std::atomic<bool> firstEnded{false};
  std::vector<AudioClip> clips(20);
  auto token = std::make_shared<int>(0);
  const std::weak_ptr<int> queued = token;
  {
    ClipWorkers workers(1);
    workers.Queue(&clips[0], [&started, &firstEnded, queued] {
      ++started;
      // Bounded only so that workers which never drop their queue fail instead of hanging.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!queued.expired() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
      firstEnded = true;
      return ClipWorkers::Made{};
    });
    for (size_t i = 1; i < clips.size(); ++i)
      workers.Queue(&clips[i], [&started, token] {
        ++started;
        return ClipWorkers::Made{};
      });
    token.reset();
    while (started.load() == 0) std::this_thread::yield();
  }
  EXPECT_TRUE(firstEnded.load()) << "the running piece was waited for";
  EXPECT_EQ(started.load(), 1) << "the one thread was busy with the first piece";
}

// A world with a window makes its described clips in the background: the clip is handed out
// pending and silent, then filled with exactly what the synthesiser makes; a broken description
// is its file's one content error when it comes back, and the clip stays silent.
TEST(BackgroundSynthesis, PendingClipsAreFilledWithTheSynthesisedSamples) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(test::ScratchPath("background_synthesis"));
  fs::remove_all(dir);
  fs::create_directories(dir / "sounds");
  std::ofstream(dir / "project.json") << "{}";
  const std::string fine = R"({"layers": [{"duration": 0.2}]})";
  std::ofstream(dir / "sounds" / "fine.json") << fine;
  std::ofstream(dir / "sounds" / "typo.json") << R"({"layers": [{"duration": 0.1, "gian": 2}]})";
  LogCapture log;
  auto world = test::MakeWorld({dir.string()});
  AudioSystem& audio = world->AddSystem(std::make_unique<AudioSystem>(*world, false));
  ASSERT_TRUE(audio.synthesisesInBackground());
  const AudioClip* clip = world->assets().Get<AudioClip>("sounds/fine.json");
  const AudioClip* broken = world->assets().Get<AudioClip>("sounds/typo.json");
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(broken, nullptr) << "its error is known only when it comes back";
  EXPECT_TRUE(clip->pending());
  EXPECT_EQ(clip->frames(), 0u);

  audio.FinishBackgroundWork();
  EXPECT_FALSE(clip->pending());
  EXPECT_EQ(clip->samples(), AudioSynth::RenderText(fine).samples);
  EXPECT_FALSE(broken->pending());
  EXPECT_EQ(broken->frames(), 0u);
  ASSERT_EQ(world->content().errors().size(), 1u);
  EXPECT_NE(world->content().errors()[0].find("sounds/typo.json: /layers/0/gian: unknown key"),
            std::string::npos)
      << world->content().errors()[0];
  fs::remove_all(dir);
}

TEST(BackgroundSynthesis, HeadlessWorldsMakeClipsAtOnce) {
  auto world = test::MakeWorld({});
  EXPECT_FALSE(AudioSystem::Install(*world).synthesisesInBackground());
}

}  // namespace
}  // namespace cc
