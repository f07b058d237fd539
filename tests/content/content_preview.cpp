// Renders the fighters of the RigPreview scene through the game's renderer at the moments that
// show their motions best: standing, each strike at its reach, ducking, stunned, knocked down,
// dead and victorious. scripts/content/make_previews.sh lays the frames out as contact sheets.
//
//   cc_content_preview OUT_DIR [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace {

using namespace cc;

// One picture to take. `name` becomes the file name, and a null `act` or `then` means that step is
// left out.
struct Shot {
  const char* name;
  const char* who;  // "Rex", "Horns" or "both"
  std::function<void(DinoControl&)> act;
  double at;                                         // seconds after the action
  std::function<void(DinoControl&)> then = nullptr;  // a second action 0.3 s after the first
  float apart = 2.3f;                                // distance between the fighters' roots
};

// The picture size in pixels, shared by all shots; main may change it before the first one is
// taken.
int g_width = 960, g_height = 540;

// Takes one shot in a world of its own, so no pose, damage or timing carries over from the shot
// before. Returns false when the engine, the scene, a fighter or the saving of the picture fails.
bool Take(const std::string& dir, const Shot& s) {
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  wo.headless = true;
  World w(wo);
  EngineOptions eo;
  eo.headless = true;
  eo.offscreen = true;
  eo.width = g_width;
  eo.height = g_height;
  if (!InstallEngine(w, eo) || !w.LoadSceneNow("RigPreview")) return false;
  for (const char* name : {"Rex", "Horns"}) {
    GameObject* f = w.Find(std::string("Fighters/") + name);
    if (!f) return false;
    // With the computer player off, the fighters do only what the shot tells them.
    if (DinoAI* ai = f->GetComponent<DinoAI>()) ai->enabled = false;
    // Rex goes to the left of the middle and Horns to the right, each by half the distance: 2.3
    // gives x = -1.15 and 1.15, and 3.0 gives -1.5 and 1.5.
    f->transform().localPosition.x = (name[0] == 'R' ? -0.5f : 0.5f) * s.apart;
  }
  // Time passes before the action, so that it starts from a settled stance and not from the moment
  // of loading.
  w.RunFor(0.6, 1.f / 60.f);
  for (const char* name : {"Rex", "Horns"}) {
    if (std::string(s.who) != "both" && s.who != std::string(name)) continue;
    if (s.act) s.act(*w.Find(std::string("Fighters/") + name)->GetComponent<DinoControl>());
  }
  // The second action goes to the same fighters as the first, once 0.3 s have passed.
  if (s.then) {
    w.RunFor(0.3, 1.f / 60.f);
    for (const char* name : {"Rex", "Horns"}) {
      if (std::string(s.who) != "both" && s.who != std::string(name)) continue;
      s.then(*w.Find(std::string("Fighters/") + name)->GetComponent<DinoControl>());
    }
  }
  // The wait counts from the last action given. For trex_throw that is a duck at 0 s, the strike
  // at 0.3 s and the picture at 0.6 s.
  w.RunFor(s.at, 1.f / 60.f);
  const std::string file = dir + "/" + s.name + ".png";
  if (!SaveEngineScreenshot(w, file)) return false;
  std::printf("%s\n", file.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: cc_content_preview OUT_DIR [WIDTH HEIGHT]\n");
    return 2;
  }
  // The size is taken only when both numbers are there; a width alone leaves 960 by 540.
  if (argc >= 4) {
    g_width = std::atoi(argv[2]);
    g_height = std::atoi(argv[3]);
  }
  // The charge is filled first, so the skill does not depend on how much of it a fighter starts
  // with.
  auto full = [](DinoControl& c) {
    c.stats->curSkill = c.stats->skill;
    c.Skill();
  };
  auto up = [](DinoControl& c) { c.HitUp(); };
  auto down = [](DinoControl& c) { c.HitDown(); };
  auto left = [](DinoControl& c) { c.HitLeft(); };
  auto right = [](DinoControl& c) { c.HitRight(); };
  auto duck = [](DinoControl& c) { c.Duck(); };
  // Strikes are shown a little apart from the opponent, so the reach reads.
  const float gap = 3.0f;
  // The times are set for each motion and have to follow its clip when that changes. A right
  // strike out of a duck is the throw. Being knocked down and dying are brought about by setting
  // the stats, so the fighter's own update has to react within the wait; the lock of 3 s outlasts
  // its 0.5 s wait, so the stun still holds in the picture.
  const Shot shots[] = {
      {"idle", "both", nullptr, 0.4},
      {"trex_hit_up", "Rex", up, 0.27, nullptr, gap},
      {"trex_hit_down", "Rex", down, 0.22, nullptr, gap},
      {"trex_hit_left", "Rex", left, 0.2, nullptr, gap},
      {"trex_hit_right", "Rex", right, 0.28, nullptr, gap},
      {"trex_skill", "Rex", full, 0.58, nullptr, gap},
      {"trex_throw", "Rex", duck, 0.3, right, 4.0f},
      {"tri_hit_up", "Horns", up, 0.26, nullptr, gap},
      {"tri_hit_down", "Horns", down, 0.3, nullptr, gap},
      {"tri_hit_left", "Horns", left, 0.32, nullptr, gap},
      {"tri_hit_right", "Horns", right, 0.27, nullptr, gap},
      {"tri_skill", "Horns", full, 0.62, nullptr, gap},
      {"tri_throw", "Horns", duck, 0.3, right, 4.0f},
      {"duck", "both", duck, 0.3},
      {"jump", "both", [](DinoControl& c) { c.Jump(); }, 0.42, nullptr, gap},
      {"stunned", "both", [](DinoControl& c) { c.Lock(3); }, 0.5},
      {"knocked_down", "both", [](DinoControl& c) { c.stats->pain = 5; }, 0.7, nullptr, gap},
      {"dead", "both", [](DinoControl& c) { c.stats->curHp = 0; }, 1.3, nullptr, gap},
      {"victory", "both", [](DinoControl& c) { c.Victory(); }, 0.35},
  };
  int failed = 0;
  // A failed shot is reported and the rest are still taken; the exit code is 1 if any failed.
  for (const Shot& s : shots)
    if (!Take(argv[1], s)) {
      std::fprintf(stderr, "could not render %s\n", s.name);
      ++failed;
    }
  return failed ? 1 : 0;
}
