/*
 * Stores the return scene and the starting view, then changes to the Controls scene, directly if
 * no scene changer is set. Both must be written before the change, because ControlsEditor reads
 * them from the preferences.
 */
#include "shell/controls_opener.h"

#include "common/pref_keys.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "shell/scene_changer.h"

namespace cc {

void ControlsOpener::Open() {
  PrefStore& prefs = world().prefs();
  prefs.SetString(prefkeys::kControlsReturnScene,
                  returnScene.empty() ? world().sceneName() : returnScene);
  // Any view other than 1 is stored as 0.
  prefs.SetInt(prefkeys::kControlsView, view == 1 ? 1 : 0);
  if (SceneChanger* sc = sceneChanger.get())
    sc->ChangeScene("Controls");
  else
    world().LoadScene("Controls");
}

CC_COMPONENT(ControlsOpener) {
  r.Field("returnScene", &ControlsOpener::returnScene)
      .Field("view", &ControlsOpener::view)
      .Field("sceneChanger", &ControlsOpener::sceneChanger)
      .Op("Open", &ControlsOpener::Open);
}

}  // namespace cc
