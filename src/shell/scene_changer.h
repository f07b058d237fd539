#pragma once
// Moves between scenes: fades the scene in when it opens and out before loading the next, can
// change by itself after a set time, destroys listed objects when a change starts, quits the
// app on request, and at its first tick hands the scene's name to the music player.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class GameObject;
class Overlay;
class MusicController;

class SceneChanger : public Component {
 public:
  bool timedChange = false;
  float timeChange = 1;     // seconds of game time before the timed change
  std::string timedTarget;  // scene of the timed change
  Ref<Overlay> fader;       // optional full-screen overlay
  std::string savedScene;   // target of the change under way
  std::vector<Ref<GameObject>> destroyOnLoad;
  Ref<MusicController> musicController;  // found at the first tick

  void OnCreate() override;
  void OnStart() override;

  void ChangeScene(std::string targetScene);
  void Exit();
  void Change();
  void SceneFadeIn();   // one step of the closing fade
  void SceneFadeOut();  // one step of the opening fade
};

}  // namespace cc
