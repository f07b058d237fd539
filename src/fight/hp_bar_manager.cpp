/*
 * Binds a fighter to its health display once, then mirrors that fighter's numbers on every update.
 * Initialization looks up the target's DinoStats and copies the name, colours and portrait;
 * OnUpdate reads health, skill and combo through the same reference. Until a binding has
 * succeeded, OnUpdate changes nothing.
 */
#include "fight/hp_bar_manager.h"

#include <algorithm>
#include <cstdio>

#include "fighters/dino_stats.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"

namespace cc {

void HPBarManager::OnStart() {
  // The string given to Invoke is the name registered as an Op at the end; rename the two
  // together.
  if (delayedRefresh)
    Invoke("Initialization", 0.1f);
  else
    Initialization();
}

void HPBarManager::Initialization() {
  if (!target) {
    Log::Error("HPBarManager on '" + gameObject().name +
               "': no target to show when binding; the bar stays as authored");
    return;
  }
  stats = target->GetComponent<DinoStats>();
  if (!stats) {
    Log::Error("HPBarManager on '" + gameObject().name + "': target '" + target->name +
               "' has no DinoStats; the bar stays as authored");
    return;
  }
  if (Text* name = heroName.get()) {
    name->text = stats->fighterName;
    name->color = stats->colorTheme;
    float h, s, v;
    // Only the HSV value v, the largest colour channel, picks the outline: dark blue (0, 0, 0.4)
    // has v = 0.4 and gets white, full blue has v = 1 and gets black.
    Color::RGBToHSV(stats->colorTheme, h, s, v);
    if (auto* outline = name->GetComponent<Outline>())
      outline->effectColor = v > 0.5f ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1);
  }
  if (combo) combo->SetActive(false);
  // A running count is above 0, so -1 matches none and the first combo after a binding writes its
  // text.
  shownCombo_ = -1;
  if (Image* portrait = head.get()) {
    portrait->sprite = stats->dinoHead;
    if (auto* tint = target->GetComponentInChildren<SpriteRenderer>())
      portrait->color = tint->color;
  }
}

void HPBarManager::OnUpdate() {
  if (!target || !stats) return;
  const DinoStats& s = *stats;
  // Never negative, but not capped at full: overhealed fighters show a longer bar. A capacity
  // of 0 or less (broken content) shows an empty bar rather than a non-number.
  auto ratio = [](float cur, float full) { return full > 0 ? std::max(cur / full, 0.f) : 0.f; };
  // With maxHp 100, a curHp of 150 gives an x scale of 1.5 and a curHp of -20 gives 0.
  if (greenBar) greenBar->transform().localScale = {ratio(s.curHp, s.maxHp), 1, 0};
  if (yellowBar) yellowBar->transform().localScale = {ratio(s.curSkill, s.skill), 1, 0};
  if (s.curCombo > 0) {
    if (combo) combo->SetActive(true);
    if (comboNumber && s.curCombo != shownCombo_) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "X%g", static_cast<double>(s.curCombo));
      comboNumber->text = buf;
      shownCombo_ = s.curCombo;
    }
  } else if (combo) {
    // shownCombo_ is kept while hidden: if the next combo starts at the number last written, the
    // text already holds it.
    combo->SetActive(false);
  }
}

CC_COMPONENT(HPBarManager) {
  r.Field("target", &HPBarManager::target)
      .Field("greenBar", &HPBarManager::greenBar)
      .Field("yellowBar", &HPBarManager::yellowBar)
      .Field("heroName", &HPBarManager::heroName)
      .Field("combo", &HPBarManager::combo)
      .Field("comboNumber", &HPBarManager::comboNumber)
      .Field("head", &HPBarManager::head)
      .Field("delayedRefresh", &HPBarManager::delayedRefresh)
      .Op("Initialization", &HPBarManager::Initialization);
}

}  // namespace cc
