/*
 * Turns a stored difficulty name into a position in the list and back, so that arrows can step
 * through it. The store holds the choice itself: the component keeps no index, and each step reads
 * the name again, moves from there, writes the new name and then redraws the label.
 */
#include "menus/difficulty_choice.h"

#include <algorithm>

#include "common/pref_keys.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

void DifficultyChoice::OnStart() {
  Show(Current());
}

// An empty stored value counts as no choice yet and quietly takes the default; an unknown name
// does too, but is logged. If the default is not in the list either, the result is 0, which Show
// ignores when the list is empty.
int DifficultyChoice::Current() const {
  const std::string stored = world().prefs().GetString(prefkeys::kDuelDifficulty);
  const std::string& name = stored.empty() ? defaultDifficulty : stored;
  auto it = std::find(difficulties.begin(), difficulties.end(), name);
  if (it != difficulties.end()) return static_cast<int>(it - difficulties.begin());
  if (!stored.empty())
    Log::Error(std::string(prefkeys::kDuelDifficulty) + " holds \"" + stored +
               "\", not a difficulty; showing \"" + defaultDifficulty + "\"");
  it = std::find(difficulties.begin(), difficulties.end(), defaultDifficulty);
  return it != difficulties.end() ? static_cast<int>(it - difficulties.begin()) : 0;
}

void DifficultyChoice::Next() {
  Step(1);
}

void DifficultyChoice::Previous() {
  Step(-1);
}

void DifficultyChoice::Step(int by) {
  if (difficulties.empty()) return;
  const int n = static_cast<int>(difficulties.size());
  // The remainder of a negative number is negative in C++, hence the second n: with 3 entries,
  // stepping back from 0 gives -1, then 2.
  const int i = ((Current() + by) % n + n) % n;
  world().prefs().SetString(prefkeys::kDuelDifficulty, difficulties[i]);
  Show(i);
}

void DifficultyChoice::Show(int index) {
  Text* t = label.get();
  if (!t || index < 0 || index >= static_cast<int>(difficulties.size())) return;
  // A list of labels shorter than the difficulties falls back to the stored name.
  t->text = index < static_cast<int>(labels.size()) ? labels[index] : difficulties[index];
}

CC_COMPONENT(DifficultyChoice) {
  r.Field("difficulties", &DifficultyChoice::difficulties)
      .Field("labels", &DifficultyChoice::labels)
      .Field("defaultDifficulty", &DifficultyChoice::defaultDifficulty)
      .Field("label", &DifficultyChoice::label)
      .Op("Next", &DifficultyChoice::Next)
      .Op("Previous", &DifficultyChoice::Previous);
}

}  // namespace cc
