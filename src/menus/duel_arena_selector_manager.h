#pragma once
// The duel arena menu: stores the chosen arena under title + "ID" and redraws the highlight and
// the preview from the store after every choice.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class BackgroundPreparer;
class DuelArenaSelector;

class DuelArenaSelectorManager : public Component {
 public:
  std::vector<Ref<DuelArenaSelector>> bgSelectors;  // entry i has bgID i
  Ref<BackgroundPreparer> bgPreparer;               // the menu's preview
  std::string selectionTitle;

  void OnStart() override;
  void SelectBackgrounds(int id);

 private:
  void Refresh();
};

}  // namespace cc
