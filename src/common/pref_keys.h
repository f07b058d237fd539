#pragma once
// Every preference-store key the game reads or writes, in one place. Composed keys are plain
// concatenations with no separator; numbers are decimal without leading zeros ("level" + 7 is
// "level7", title "P" and character 12 give "P12"). No key is ever deleted.
#include <string>
#include <string_view>

namespace cc::prefkeys {

// Campaign progress.
inline constexpr std::string_view kTargetLevel = "targetLevel";     // int: level chosen to play
inline constexpr std::string_view kLevelPrefix = "level";           // + N, int: 1 = unlocked
inline constexpr std::string_view kFirstTime = "FirstTimeSetting";  // int: first-run values done

// Prepared settings of the next campaign fight (written together by the level preparer).
inline constexpr std::string_view kEnemySpawned = "enemySpawned";  // string: "3" or "0;1;1;2"
inline constexpr std::string_view kMaxSpawned = "maxSpawned";      // int
inline constexpr std::string_view kSpawnDelay = "spawnDelay";      // float, seconds
inline constexpr std::string_view kEnemyTitle = "enemyTitle";      // string
inline constexpr std::string_view kBackgroundId = "backgroundId";  // int

// Menu choices.
inline constexpr std::string_view kSelectedSuffix = "Selected";  // name + , int: costume index
inline constexpr std::string_view kIdSuffix = "ID";              // title + , int: chosen id
inline constexpr std::string_view kDuelPlayer = "player";        // int: fighter 1 of a duel
inline constexpr std::string_view kDuelEnemy = "enemy";          // int: fighter 2 of a duel
inline constexpr std::string_view kDuelDifficulty = "DuelDifficulty";  // string: a difficulty name

// Counters; they only grow.
inline constexpr std::string_view kTopCombo = "topCombo";              // int
inline constexpr std::string_view kSuperheroKills = "superheroKills";  // int
inline constexpr std::string_view kKillsSuffix = "Kills";              // title + , int

// Settings (floats; 0 is off, anything else on; volumes 0..1).
inline constexpr std::string_view kSfxVolume = "SFXVolumeSetting";
inline constexpr std::string_view kMusicVolume = "MusicVolumeSetting";
inline constexpr std::string_view kCameraMovement = "CameraMovement";
inline constexpr std::string_view kFloatingStick = "FloatingStick";  // the stick follows the thumb
inline constexpr std::string_view kRumble = "Rumble";  // gamepads shake on a landed strike

// Touch control layouts, each one JSON text with its own version (fight/touch_layout.h).
inline constexpr std::string_view kTouchLayoutOnePlayer = "touchLayout";
inline constexpr std::string_view kTouchLayoutLeftHalf = "touchLayoutP1";
inline constexpr std::string_view kTouchLayoutRightHalf = "touchLayoutP2";
// Where the controls editor goes back to, and which layouts it opens on (0 one player, 1 two).
inline constexpr std::string_view kControlsReturnScene = "controlsReturnScene";  // string
inline constexpr std::string_view kControlsView = "controlsView";                // int

// Written where the sound-effect volume is first needed and found absent.
inline constexpr float kDefaultSfxVolume = 0.7f;

// One of the touch layouts: a setting, which a progress reset keeps.
inline bool IsTouchLayoutKey(std::string_view key) {
  return key == kTouchLayoutOnePlayer || key == kTouchLayoutLeftHalf ||
         key == kTouchLayoutRightHalf;
}

// "level" + n.
inline std::string LevelKey(int n) {
  return std::string(kLevelPrefix) + std::to_string(n);
}
// name + "Selected": the costume chosen for a campaign character.
inline std::string SelectedKey(std::string_view charName) {
  return std::string(charName) + std::string(kSelectedSuffix);
}
// title + "ID": the character or arena chosen in a selection slot.
inline std::string IdKey(std::string_view title) {
  return std::string(title) + std::string(kIdSuffix);
}
// title + id: the variant chosen for character id in a selection slot.
inline std::string TypeKey(std::string_view title, int id) {
  return std::string(title) + std::to_string(id);
}
// title + "Kills": army enemies of that title defeated.
inline std::string KillsKey(std::string_view title) {
  return std::string(title) + std::string(kKillsSuffix);
}

}  // namespace cc::prefkeys
