#pragma once
// Builds a one-against-one duel in a scene whose fighters are not placed in advance: copies two
// roster templates to the spawn points, turns them to face each other, gives each to the
// computer or to the touch controls, and wires bars, fight manager, targets and camera.
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class CameraFollow;
class DinoGameManager;
class HPBarManager;
class JoystickController;

class DuelRegistar : public Component {
 public:
  bool isDuel = false;                    // the duel is built only when set
  bool AI1 = false;                       // the computer plays fighter 1
  bool AI2 = true;                        // the computer plays fighter 2
  std::vector<Ref<GameObject>> fighters;  // roster templates; "player" and "enemy" index it
  Ref<Transform> spawn1;                  // fighter 1 enters here (left side, facing right)
  Ref<Transform> spawn2;                  // fighter 2 enters here (right side, facing left)
  Ref<Transform> container;               // handed to both fighters' SetContainers
  Ref<HPBarManager> bar1;
  Ref<HPBarManager> bar2;
  Ref<DinoGameManager> gameManager;
  Ref<JoystickController> joystick;  // player 1's touch controls
  Ref<CameraFollow> camFollow;
  bool randomizeFighter = false;  // both fighters drawn at random from the roster

  void OnStart() override;
  void SetPlayer(int index);
  void SetEnemy(int index);

 private:
  int RosterIndex(const char* key) const;

  Ref<GameObject> fighter1;
  Ref<GameObject> fighter2;
};

}  // namespace cc
