#pragma once
// Shows exactly one arena background out of a list. The last caller of ChangeBackground wins,
// whatever the order of the first ticks in the scene, because the id is stored.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class BackgroundPreparer : public Component {
 public:
  std::vector<Ref<GameObject>> backgrounds;  // indexed by background id
  int backgroundId = 0;                      // the background shown

  void OnStart() override;
  void ChangeBackground(int id);
  // The title players read for the background named `name` (its ArenaTitle); empty when no
  // background of the list has that name or it has no title.
  std::string TitleOf(const std::string& name) const;
};

}  // namespace cc
