#pragma once
// The table of computer personalities and difficulties a fight scene carries (one instance of
// the AI preset template). Fighters name theirs; set-ups name a difficulty. Checked once when it
// is created: a number outside its range is brought inside with one log line naming its path.
#include <string>
#include <string_view>
#include <vector>

#include "fighters/ai_difficulty.h"
#include "fighters/ai_personality.h"
#include "platform/component.h"

namespace cc {

class AIPresets : public Component {
 public:
  std::vector<AIPersonality> personalities;
  std::vector<AIDifficulty> difficulties;
  std::string defaultPersonality = "brawler";
  std::string defaultDifficulty = "normal";

  void OnCreate() override;

  // The named preset; an unknown name gets one log line (once per name) and the default; none
  // when the table is empty.
  const AIPersonality* Personality(std::string_view name) const;
  const AIDifficulty* Difficulty(std::string_view name) const;

 private:
  mutable std::vector<std::string> reported_;  // unknown names already logged
};

}  // namespace cc
