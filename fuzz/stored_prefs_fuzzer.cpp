// The store as a phone may hold it after a hand edit, an old version or a bug: any value of any
// kind under the keys the game reads, then a project scene loaded and played for a few seconds.
// Values the game never writes (ids outside their lists, negative counts, numbers stored as
// text, NaN volumes) must be logged and fall back, never crash or hang.
//
// Input: byte 0 picks the scene; then records of [key byte][kind byte][value], where the key
// byte indexes the key list below and the kind byte's low bits pick int (one signed byte, or
// four when bit 2 is set), float (four raw bytes, so NaN and infinities too) or string (a
// length byte and the text). Every listed key is first reset to int 0, so no input leans on
// the one before it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/pref_keys.h"
#include "fuzz_env.h"
#include "platform/pref_store.h"
#include "platform/project_settings.h"

namespace {

namespace fs = std::filesystem;

// Fields whose text is a key or the stem of composed keys.
const std::set<std::string> kKeyFields = {
    "selectionTitle", "charname",     "charName",        "enemyTitle", "settingKey",
    "pageKey",        "lastLevelKey", "requirementName", "targetData", "additionalUnlockKey"};

void CollectStems(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.value().is_string() && kKeyFields.count(it.key())) out.insert(it.value());
      CollectStems(it.value(), out);
    }
  } else if (j.is_array()) {
    for (const auto& x : j) CollectStems(x, out);
  }
}

// Every fixed key, plus each stem the content names composed the ways the game composes them.
std::vector<std::string> GameKeys(const std::string& root) {
  using namespace cc::prefkeys;
  std::set<std::string> keys = {
      std::string(kTargetLevel), std::string(kFirstTime), std::string(kEnemySpawned),
      std::string(kMaxSpawned), std::string(kSpawnDelay), std::string(kEnemyTitle),
      std::string(kBackgroundId), std::string(kDuelPlayer), std::string(kDuelEnemy),
      std::string(kTopCombo), std::string(kSuperheroKills), std::string(kSfxVolume),
      std::string(kMusicVolume), std::string(kCameraMovement),
      // The touch layouts are JSON text the fight scenes and the controls page parse.
      std::string(kTouchLayoutOnePlayer), std::string(kTouchLayoutLeftHalf),
      std::string(kTouchLayoutRightHalf), std::string(kFloatingStick), std::string(kRumble),
      std::string(kControlsReturnScene), std::string(kControlsView)};
  for (int n = 0; n <= 12; ++n) keys.insert(LevelKey(n));
  std::set<std::string> stems;
  for (const char* dir : {"scenes", "templates", "levels"}) {
    if (!fs::is_directory(fs::path(root) / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(root) / dir)) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      auto j = nlohmann::json::parse(in, nullptr, false);
      if (!j.is_discarded()) CollectStems(j, stems);
    }
  }
  for (const std::string& s : stems) {
    keys.insert(s);
    keys.insert(SelectedKey(s));
    keys.insert(IdKey(s));
    keys.insert(KillsKey(s));
    for (int id = 0; id < 4; ++id) keys.insert(TypeKey(s, id));
  }
  return {keys.begin(), keys.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cc;
  if (size < 1) return 0;
  static World* const world = fuzz::KeptWorld(fuzz::ContentRoot(), true);
  static const std::vector<std::string> keys = GameKeys(fuzz::ContentRoot());
  static const std::vector<std::string> scenes = world->project().scenes;
  if (scenes.empty()) return 0;
  PrefStore& prefs = world->prefs();
  for (const std::string& k : keys) prefs.SetInt(k, 0);

  size_t i = 1;
  while (i + 2 <= size) {
    const std::string& key = keys[data[i] % keys.size()];
    const uint8_t kind = data[i + 1];
    i += 2;
    switch (kind % 3) {
      case 0:
        if (kind & 4) {
          if (i + 4 > size) return 0;
          int32_t v;
          std::memcpy(&v, data + i, 4);
          i += 4;
          prefs.SetInt(key, v);
        } else {
          if (i + 1 > size) return 0;
          prefs.SetInt(key, static_cast<int8_t>(data[i++]));
        }
        break;
      case 1: {
        if (i + 4 > size) return 0;
        float v;
        std::memcpy(&v, data + i, 4);
        i += 4;
        prefs.SetFloat(key, v);
        break;
      }
      default: {
        if (i + 1 > size) return 0;
        const size_t want = data[i++];
        const size_t n = std::min(want, size - i);
        prefs.SetString(key, std::string_view(reinterpret_cast<const char*>(data + i), n));
        i += n;
      }
    }
  }
  world->SetTimeScale(1);
  world->LoadSceneNow(scenes[data[0] % scenes.size()]);
  world->RunFor(4.0, 1.f / 30.f);
  return 0;
}
