/*
 * Enters the shell's components and data rows into a type registry, together with the UI, audio
 * and fight types. A new shell type needs its own line in the list.
 */
#include "shell/shell_types.h"

#include "fight/fight_types.h"
#include "platform/audio/audio_types.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_types.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterShellTypes(TypeRegistry& registry) {
  // These three groups come from their own functions, so a caller gets them along with the shell's
  // types from this one call.
  RegisterUiTypes(registry);
  RegisterAudioTypes(registry);
  RegisterFightTypes(registry);
  // The list runs alphabetically, which makes a missing or doubled type easy to spot.
  CC_REGISTER(registry, BackManager);
  CC_REGISTER(registry, ButtonSetting);
  CC_REGISTER(registry, CampaignPageScrollValue);
  CC_REGISTER(registry, ClickVolumeSetting);
  CC_REGISTER(registry, ControlsEditor);
  CC_REGISTER(registry, ControlsOpener);
  CC_REGISTER(registry, DefaultSettings);
  CC_REGISTER(registry, EffectVolumeSetting);
  CC_REGISTER(registry, InitialSettings);
  CC_REGISTER(registry, LevelMusicMapping);
  CC_REGISTER(registry, LogValue);
  CC_REGISTER(registry, ModalPanel);
  CC_REGISTER(registry, MusicController);
  CC_REGISTER(registry, MusicControllerOverride);
  CC_REGISTER(registry, MusicSettings);
  CC_REGISTER(registry, PageOpener);
  CC_REGISTER(registry, Persistant);
  CC_REGISTER(registry, ProgressReset);
  CC_REGISTER(registry, SceneChanger);
  // A CC_STRUCT row rather than a component; it is registered in the same way.
  CC_REGISTER(registry, SceneMusicMapping);
  CC_REGISTER(registry, Scroller);
  CC_REGISTER(registry, SecretPanelOpener);
  CC_REGISTER(registry, SkipOnKey);
}

}  // namespace cc
