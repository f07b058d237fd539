/*
 * Shows the saved replays in a fixed set of row objects, one page at a time, and acts on the row
 * that was pressed. Refresh reads the folder again, brings the page number into range and lets
 * Show fill the rows; paging and starring both end in Refresh. Drawing and pressing both find
 * their entry through EntryAt, so a press acts on the replay its row shows.
 */
#include "replay/replay_list.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "fight/background_preparer.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "replay/content_hash.h"
#include "replay/replay_player.h"
#include "replay/replay_theater.h"

namespace cc {

void ReplayList::OnStart() {
  Refresh();
}

// Also rewrites the message, so a refusal left there by Play disappears.
void ReplayList::Refresh() {
  entries_ = ReplayLibrary(ReplayLibrary::FolderBeside(world().options().prefsPath)).List();
  const int per = std::max<int>(1, static_cast<int>(rows.size()));
  // Rounds up: 13 entries on 5 rows give (13 + 4) / 5 = 3 pages. The lower bounds of 1 prevent a
  // division by zero when there are no rows and keep one page for an empty list.
  const int pages = std::max<int>(1, (static_cast<int>(entries_.size()) + per - 1) / per);
  page_ = std::clamp(page_, 0, pages - 1);
  Show();
  if (Text* m = message.get())
    m->text = entries_.empty() ? "No replays yet: every fight you play is kept here." : "";
  world().trace().Emit("replays listed", {{"count", static_cast<int64_t>(entries_.size())}});
}

std::string ReplayList::RowText(const ReplayLibrary::Entry& e) const {
  if (!e.readable) return "Damaged replay: " + e.why;
  const Replay& r = e.replay;
  const std::time_t when = static_cast<std::time_t>(r.recordedAt);
  std::tm tm{};
  // Shown in local time, although the file names use UTC.
  localtime_r(&when, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%d %b %H:%M", &tm);
  // Rounded before it is split into minutes and seconds, so 119.6 becomes 120 and shows as 2:00,
  // not 1:60.
  const int seconds = static_cast<int>(std::lround(r.length));
  // A replay names its arena by the arena's object, which outlives a change of title; an arena
  // this game no longer has keeps the name it was saved under.
  std::string arena = r.arena.empty() ? r.scene : r.arena;
  if (const BackgroundPreparer* a = arenas.get())
    if (std::string title = a->TitleOf(r.arena); !title.empty()) arena = std::move(title);
  char line[256];
  // Text beyond 255 characters is cut off, so long names from a file cannot overrun the buffer.
  std::snprintf(line, sizeof line, "%s   %s vs %s   %s   %s   %d:%02d", date, r.fighter1.c_str(),
                r.fighter2.c_str(), arena.c_str(), r.result.c_str(), seconds / 60, seconds % 60);
  return line;
}

// The pointer leads into entries_ and is invalid once Refresh has replaced the list.
const ReplayLibrary::Entry* ReplayList::EntryAt(int row) const {
  // On page_ 2 with 5 rows, row 3 is entry 2 * 5 + 3 = 13. A negative row would wrap around here,
  // but the test below rejects it before the index is used.
  const size_t i = static_cast<size_t>(page_) * rows.size() + static_cast<size_t>(row);
  return row >= 0 && row < static_cast<int>(rows.size()) && i < entries_.size() ? &entries_[i]
                                                                                : nullptr;
}

void ReplayList::Show() {
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    GameObject* g = rows[static_cast<size_t>(row)].get();
    if (!g) continue;
    const ReplayLibrary::Entry* e = EntryAt(row);
    // Hides the rows left over on a last page that is not full.
    g->SetActive(e != nullptr);
    if (!e) continue;
    if (GameObject* l = g->Find("Play/Label"))
      if (Text* t = l->GetComponent<Text>()) t->text = RowText(*e);
    if (GameObject* l = g->Find("Star/Label"))
      if (Text* t = l->GetComponent<Text>()) t->text = e->starred ? "KEPT" : "KEEP";
  }
  if (Text* p = pageLabel.get()) {
    const int per = std::max<int>(1, static_cast<int>(rows.size()));
    const int pages = std::max<int>(1, (static_cast<int>(entries_.size()) + per - 1) / per);
    p->text = std::to_string(page_ + 1) + " / " + std::to_string(pages);
  }
}

void ReplayList::Page(int delta) {
  // May leave the valid range; Refresh clamps it, so going back from the first page stays there.
  page_ += delta;
  Refresh();
}

void ReplayList::ToggleStar(int row) {
  const ReplayLibrary::Entry* e = EntryAt(row);
  if (!e) return;
  // The result is not needed: Refresh reads the folder again, so the label shows the star the file
  // really has.
  ReplayLibrary::SetStarred(e->path, !e->starred);
  Refresh();
}

void ReplayList::Play(int row) {
  const ReplayLibrary::Entry* e = EntryAt(row);
  if (!e) return;
  std::string why;
  if (!e->readable) {
    why = "This replay cannot be read (" + e->why + ").";
  } else {
    // Asked only for a readable entry, because an unreadable one holds a default Replay that says
    // nothing about the file.
    why = ReplayPlayer::Refusal(e->replay, ContentHash::Of(world().options().contentRoot));
    if (!why.empty()) why = "This replay cannot be played: " + why + ".";
  }
  if (!why.empty()) {
    if (Text* m = message.get()) m->text = why;
    world().trace().Emit("replay refused", {{"reason", why}});
    return;
  }
  ReplayTheater::Install(world()).Begin(e->replay, returnScene);
}

CC_COMPONENT(ReplayList) {
  r.Field("rows", &ReplayList::rows)
      .Field("message", &ReplayList::message)
      .Field("pageLabel", &ReplayList::pageLabel)
      .Field("returnScene", &ReplayList::returnScene)
      .Field("arenas", &ReplayList::arenas)
      .Op("Play", &ReplayList::Play)
      .Op("ToggleStar", &ReplayList::ToggleStar)
      .Op("Page", &ReplayList::Page)
      .Op("Refresh", &ReplayList::Refresh);
}

}  // namespace cc
