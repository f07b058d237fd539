/*
 * Fills a TypeRegistry with what the fight declares: its components, the structs of a stored touch
 * layout and the water material. The types of the fighters and of the interface go in through
 * their own functions, so one call brings in all three sets.
 */
#include "fight/fight_types.h"

#include "fight/water_material.h"
#include "fighters/fighters_types.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_types.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterFightTypes(TypeRegistry& registry) {
  RegisterFightersTypes(registry);
  RegisterUiTypes(registry);
  CC_REGISTER(registry, ArenaTitle);
  CC_REGISTER(registry, BackgroundPreparer);
  CC_REGISTER(registry, CameraDistanceOverride);
  CC_REGISTER(registry, CameraFollow);
  CC_REGISTER(registry, CameraTargetChanger);
  CC_REGISTER(registry, CharacterLoader);
  CC_REGISTER(registry, CircleHint);
  CC_REGISTER(registry, DinoGameManager);
  CC_REGISTER(registry, DuelRegistar);
  // This type and FighterShowcase have no fields, yet they need entries too, because other code
  // recognises them by their type ids.
  CC_REGISTER(registry, FightOutcomeListener);
  CC_REGISTER(registry, FighterShowcase);
  CC_REGISTER(registry, HPBarManager);
  CC_REGISTER(registry, JoystickController);
  CC_REGISTER(registry, KeyboardController);
  CC_REGISTER(registry, LevelLoader);
  CC_REGISTER(registry, MobSpawner);
  CC_REGISTER(registry, ParallaxLayer);
  CC_REGISTER(registry, PointSaver);
  CC_REGISTER(registry, PressFlash);
  CC_REGISTER(registry, RandomAppearance);
  CC_REGISTER(registry, Spawner);
  CC_REGISTER(registry, TouchLayoutApplier);
  // The stored form of a saved touch layout.
  CC_REGISTER(registry, TouchLayoutPlace);
  CC_REGISTER(registry, TouchLayoutControls);
  CC_REGISTER(registry, TouchLayoutDocument);
  CC_REGISTER(registry, TouchLayoutVersion);
  CC_REGISTER(registry, WaterCameraEffect);
  CC_REGISTER(registry, WaterMaterial);
  // WaterMaterial is the one type here with two entries: the line above registers the type, and
  // this one hands the registry its Read function for the asset.
  registry.RegisterAsset<WaterMaterial>(&WaterMaterial::Read);
}

}  // namespace cc
