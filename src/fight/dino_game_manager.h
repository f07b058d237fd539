#pragma once
// Runs one fight from the moment its fighters exist until the end panels are up: pairs and
// freezes the fighters 0.1 s after the scene starts, starts the fight on the intro's call,
// watches every frame for a death or the end of an army wave, ends the fight in slow motion,
// then shows the win panel, the loss panel or a revive offer counting 3, 2, 1, 0.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class CameraFollow;
class DinoControl;
class MobSpawner;
class Text;

class DinoGameManager : public Component {
 public:
  // Components of other subsystems are held as plain component references and reached through
  // the interfaces the fight defines (FightOutcomeListener, FighterShowcase), so the fight does
  // not build on the menus or the progression:
  Ref<Component> unlockSystem;     // UnlockNotificationSystem, optional: told the final outcome
  Ref<GameObject> winGame;         // the win panel
  Ref<GameObject> loseGame;        // the loss panel
  Ref<DinoControl> fighter1;       // the player's fighter
  Ref<DinoControl> fighter2;       // the single opponent; absent in army fights
  Ref<Component> levelManager;     // LevelManager, optional: told of a win (unlocks the next)
  Ref<MobSpawner> spawner;         // army fights only
  Ref<GameObject> controls;        // player 1's on-screen controls
  Ref<GameObject> controlsP2Duel;  // player 2's, in a two-player duel; optional
  Ref<CameraFollow> cam;
  Ref<Component> playerShower;  // DuelCharacterShower, optional source of fighter 1
  Ref<Component> enemyShower;   // DuelCharacterShower, optional source of fighter 2
  bool canRevive = true;        // this scene offers a revive after a loss
  Ref<GameObject> revivePanel;  // countdown text and a button bound to Revive
  Ref<Text> reviveCounterText;

  void OnStart() override;
  void OnUpdate() override;
  void DelayedInitialization();
  void StartFight();
  void EndFight();
  void ShowThings();
  void ReviveCountdown();
  void Revive();

  bool gameEnded() const { return gameEnd; }
  // The player plays fighter 1: only then does the fight count for the player's records and
  // unlocks (a kill, the next level, rewards). Watch mode, where the computer plays both
  // sides, counts for nothing.
  bool playerPlays() const;

 private:
  int reviveCounter = 3;     // the number the countdown shows next
  bool wantRevive = true;    // false once a revive countdown ran out
  bool gameEnd = false;      // set by EndFight, cleared by Revive
  Ref<DinoControl> winner_;  // named by the frame tick just before it calls EndFight
};

}  // namespace cc
