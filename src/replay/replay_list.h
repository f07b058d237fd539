#pragma once
// The "Replays" page: the saved replays, newest first, a page of rows at a time (date, fighters,
// arena, result, length), each with a star that keeps it past the newest twenty. A row plays
// its replay in the window (ReplayTheater), or says why it cannot: a damaged file, another game
// version or other content.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "replay/replay_library.h"

namespace cc {

class BackgroundPreparer;
class Text;

class ReplayList : public Component {
 public:
  // Each row: a button with a "Label" text, and a "Star" button with its own "Label".
  std::vector<Ref<GameObject>> rows;
  Ref<Text> message;    // why a replay will not play, or that there are none yet
  Ref<Text> pageLabel;  // "1 / 3"
  std::string returnScene = "Replays";
  // The page's arenas, which name a replay's arena as players know it ("Volcano Dusk").
  Ref<BackgroundPreparer> arenas;

  void OnStart() override;

  void Play(int row);
  void ToggleStar(int row);
  void Page(int delta);
  void Refresh();

 private:
  std::string RowText(const ReplayLibrary::Entry& entry) const;
  void Show();
  const ReplayLibrary::Entry* EntryAt(int row) const;

  std::vector<ReplayLibrary::Entry> entries_;
  int page_ = 0;
};

}  // namespace cc
