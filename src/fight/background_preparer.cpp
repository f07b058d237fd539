/*
 * Keeps at most one arena background active by switching every listed object off and then the
 * chosen one on. The first tick and other callers all go through ChangeBackground, which stores
 * the id, so a choice made before OnStart is repeated there rather than overwritten.
 */
#include "fight/background_preparer.h"

#include <string>

#include "fight/arena_title.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/trace.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
void HideAll(const std::vector<Ref<GameObject>>& list) {
  for (const auto& b : list)
    if (b) b->SetActive(false);
}
}  // namespace

void BackgroundPreparer::OnStart() {
  HideAll(backgrounds);
  ChangeBackground(backgroundId);
}

void BackgroundPreparer::ChangeBackground(int id) {
  HideAll(backgrounds);
  if (backgrounds.empty()) {
    Log::Error("BackgroundPreparer on '" + gameObject().name + "': no backgrounds to show id " +
               std::to_string(id));
    // With an empty list the requested id is still stored; an id outside a filled list is stored
    // as 0 instead.
    backgroundId = id;
    return;
  }
  if (id < 0 || id >= static_cast<int>(backgrounds.size())) {
    Log::Error("BackgroundPreparer on '" + gameObject().name + "': background id " +
               std::to_string(id) + " is outside the list of " +
               std::to_string(backgrounds.size()) + "; showing background 0");
    id = 0;
  }
  backgroundId = id;
  // An empty entry leaves no background active, and the trace event then carries an empty name.
  GameObject* shown = backgrounds[id].get();
  if (shown) shown->SetActive(true);
  world().trace().Emit("background", {{"id", id}, {"name", shown ? shown->name : ""}});
}

std::string BackgroundPreparer::TitleOf(const std::string& name) const {
  for (const auto& b : backgrounds)
    if (const GameObject* g = b.get(); g && g->name == name)
      if (const ArenaTitle* t = g->GetComponent<ArenaTitle>()) return t->title;
  return "";
}

CC_COMPONENT(BackgroundPreparer) {
  r.Field("backgrounds", &BackgroundPreparer::backgrounds)
      .Field("backgroundId", &BackgroundPreparer::backgroundId)
      .Op("ChangeBackground", &BackgroundPreparer::ChangeBackground);
}

}  // namespace cc
