// A dummy's recording: what was steered and struck plays back at the same moments of the loop,
// loop after loop; a recording ends at ten seconds; a frame of no length keeps its strikes.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/dino_control.h"
#include "fighters/fighter_command_observer.h"
#include "lab/dummy_sequence.h"
#include "platform/game_object.h"
#include "support/test_world.h"

namespace cc {
namespace {

// Hears what the played-back dummy is told.
struct Heard : FighterCommandObserver {
  std::vector<FighterCommand> commands;
  void OnFighterCommand(FighterCommand c) override { commands.push_back(c); }
  int Count(FighterCommand c) const {
    int n = 0;
    for (FighterCommand x : commands) n += x == c;
    return n;
  }
  bool Has(FighterCommand c) const { return Count(c) > 0; }
};

class DummySequenceTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeWorld();
  DinoControl* dummy = world->CreateObject("Dummy")->AddComponent<DinoControl>();
  Heard heard;
  DummySequence seq;

  void SetUp() override { dummy->SetCommandObserver(&heard); }
  void TearDown() override { dummy->SetCommandObserver(nullptr); }
};

TEST_F(DummySequenceTest, StrikesAndSteeringPlayAtTheirMomentsLoopAfterLoop) {
  seq.StartRecording();
  seq.Hear(FighterCommand::WalkFront);
  seq.EndFrame(0.1);
  seq.Hear(FighterCommand::HitUp);
  seq.EndFrame(0.2);  // still walking: the steering carries on
  seq.Hear(FighterCommand::Stop);
  seq.Hear(FighterCommand::Duck);
  seq.EndFrame(0.3);
  seq.StopRecording(0.5);
  ASSERT_TRUE(seq.playable());
  EXPECT_DOUBLE_EQ(seq.length(), 0.5);
  EXPECT_EQ(seq.steeringAt(0.25).h, 1);
  EXPECT_EQ(seq.steeringAt(0.35).h, 0);
  EXPECT_EQ(seq.steeringAt(0.35).v, -1);

  EXPECT_EQ(seq.PlayTo(0.15, *dummy), 0);
  EXPECT_TRUE(heard.Has(FighterCommand::WalkFront));
  EXPECT_FALSE(heard.Has(FighterCommand::HitUp));
  EXPECT_EQ(seq.PlayTo(0.25, *dummy), 1);
  EXPECT_EQ(heard.Count(FighterCommand::HitUp), 1);
  heard.commands.clear();
  EXPECT_EQ(seq.PlayTo(0.4, *dummy), 0);
  EXPECT_TRUE(heard.Has(FighterCommand::Duck));
  // The second loop: the strike again at 0.5 + 0.2.
  EXPECT_EQ(seq.PlayTo(0.65, *dummy), 0);
  EXPECT_EQ(seq.PlayTo(0.75, *dummy), 1);
  // A long gap skips whole loops rather than striking for each of them at once.
  EXPECT_LE(seq.PlayTo(100.25, *dummy), 2);
}

TEST_F(DummySequenceTest, ARecordingEndsAtTenSecondsAndPausedFramesKeepTheirStrikes) {
  seq.StartRecording();
  int frames = 0;
  double t = 0;
  for (; t < 20; t += 1.0 / 60) {
    if (frames == 30) seq.Hear(FighterCommand::HitLeft);
    if (!seq.EndFrame(t)) break;
    ++frames;
  }
  EXPECT_NEAR(t, DummySequence::kMaxSeconds, 1.0 / 60 + 1e-9);
  seq.StopRecording(DummySequence::kMaxSeconds);
  EXPECT_DOUBLE_EQ(seq.length(), DummySequence::kMaxSeconds);

  // Paused: frames of no length; a strike given then is kept for the next frame with length.
  seq.StartRecording();
  seq.EndFrame(0.1);
  seq.Hear(FighterCommand::HitRight);
  seq.EndFrame(0.1);
  seq.EndFrame(0.1);
  seq.EndFrame(0.2);
  seq.StopRecording(0.4);
  EXPECT_EQ(seq.PlayTo(0.39, *dummy), 1);
  EXPECT_EQ(heard.Count(FighterCommand::HitRight), 1);

  // Too short to loop: nothing plays.
  seq.StartRecording();
  seq.EndFrame(0.01);
  seq.StopRecording(0.01);
  EXPECT_FALSE(seq.playable());
  EXPECT_EQ(seq.PlayTo(1, *dummy), 0);
}

}  // namespace
}  // namespace cc
