#pragma once
// A headless world over tests/data/fighters with physics, animation and (headless) audio, a
// floor, and the test fighter template: a 1 x 2 box with feet, one hand hitbox (Hand1), a
// throwable spear, stars, shield drawings and three sound sources. Its attack clip plays
// PlayAttackSound, ActivateHand1(1) at 0.1 s, swings the hand out from x -0.1 to -0.9 (its rest
// pose in the template is -0.8), DeactivateHand1() at 0.4 s and CurePain.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "fighters/dino_hitter.h"
#include "fighters/dino_sound.h"
#include "fighters/dino_stats.h"
#include "fighters/projectile.h"
#include "fighters/shock_wave.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/world.h"
#include "support/test_context.h"

namespace cc::test {

class FighterTest : public TestContext {
 public:
  static constexpr int kGround = 3, kHero1 = 8, kHero2 = 9, kProjectile = 10;

  explicit FighterTest(uint64_t seed = 1);

  // A static 400 x 1 floor whose top is at y = 0; frictionless unless asked.
  GameObject* Floor(float friction = 0);
  // A copy of the test fighter standing on the floor at x; side 1 lies on Hero1 and targets
  // Hero2, side 2 the other way round.
  GameObject* Fighter(const std::string& name, float x, int side, float y = 1.1f);
  static DinoControl& Control(GameObject* f) { return *f->GetComponent<DinoControl>(); }
  static DinoStats& Stats(GameObject* f) { return *f->GetComponent<DinoStats>(); }
  static Animator& Anim(GameObject* f) { return *f->GetComponent<Animator>(); }
  static Rigidbody2D& Body(GameObject* f) { return *f->GetComponent<Rigidbody2D>(); }

  // Calls a registered operation by name, as a timer or clip would (private timer targets too).
  static void CallOp(Component& c, const std::string& op);

  void Run(double gameSeconds) { RunGame(gameSeconds); }
  int CountLive(const char* componentType) const;

  std::unique_ptr<World>& w = world;  // the short name these tests use
  Physics2D* physics = nullptr;
  AudioSystem* audio = nullptr;
};

}  // namespace cc::test
