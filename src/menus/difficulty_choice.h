#pragma once
// The duel page's choice of how well the computer plays: arrows step through the difficulty
// names and the choice is kept in the store for the duel set-up to read.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class Text;

class DifficultyChoice : public Component {
 public:
  std::vector<std::string> difficulties;  // preset names, easiest first
  std::vector<std::string> labels;        // shown for each, same order
  std::string defaultDifficulty = "normal";
  Ref<Text> label;

  void OnStart() override;
  void Next();
  void Previous();

 private:
  int Current() const;
  void Step(int by);  // through the list, wrapping at both ends
  void Show(int index);
};

}  // namespace cc
