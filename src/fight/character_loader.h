#pragma once
// Activates one fighter out of those already standing in the scene and wires it into the
// fight: fight manager, camera, touch controls, health bar, its side's layer, its opponents'
// layer mask and its computer opponent. One loader per side; the player's picks the costume
// stored under charname + "Selected", the opponent's is driven by LevelLoader via EnemyLoad.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class CameraFollow;
class DinoGameManager;
class HPBarManager;
class JoystickController;

class CharacterLoader : public Component {
 public:
  std::vector<Ref<GameObject>> characters;  // the fighters this loader can activate
  std::string charname;                     // prefix of the key charname + "Selected"
  int selected = 0;                         // index into characters of the active fighter
  bool isMainCharacter = true;              // sets up fighter 1, the player's
  bool isSecondaryCharacter = false;        // sets up fighter 2 with the full set-up
  bool enableAi = true;                     // the fighter's DinoAI is switched on
  bool enableAiAttack = true;               // false: the DinoAI's attackRange becomes 0
  bool enableAiFullAggressive = false;      // true: the DinoAI's aggressiveness becomes 100
  std::string aiDifficultyKey;  // "": as authored; else the store key naming the difficulty
  Ref<CameraFollow> camFollow;
  Ref<DinoGameManager> gameManager;
  Ref<JoystickController> joystickController;
  Ref<HPBarManager> barManager;
  Ref<Component> duelCharShower;    // DuelCharacterShower: take the hero its displayer shows
  LayerMask characterLayer;         // the fighter moves to the lowest layer of this mask
  LayerMask characterTargetLayers;  // copied into the fighter's targets
  LayerMask layerException;         // objects on its lowest layer keep their layer

  void OnStart() override;
  void DelayedInitialization();
  void EnemyLoad(int index);
  // The layer pass: every object not on layerException's first layer moves to layerId.
  void SetUpLayers(const std::vector<GameObject*>& objects, int layerId);

 private:
  static int GetFirstLayerID(LayerMask mask);
  void RefreshSelectedCharacter();
  void SetUpGameManager(GameObject& fighter);
  void SetUpCharacter(GameObject& fighter);
  void SetUpLayers(GameObject& fighter);
  // selected, or 0 after one log line when it lies outside characters.
  bool ClampSelected(const char* source);
};

}  // namespace cc
