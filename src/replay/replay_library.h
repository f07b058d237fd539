#pragma once
// The replays/ folder beside the store: every fight's replay is saved there atomically (a
// temporary file renamed into place, so a crash never leaves half a file), the newest 20 are
// kept and starred ones are kept whatever their age.
#include <string>
#include <vector>

#include "replay/replay.h"

namespace cc {

class ReplayLibrary {
 public:
  static constexpr int kKept = 20;
  static constexpr const char* kExtension = ".ccreplay";

  struct Entry {
    std::string path;
    bool starred = false;
    bool readable = false;  // false: the file could not be parsed; `why` says how
    std::string why;
    Replay replay;  // the summary and the fight, when readable
  };

  // "" for a store that lives in memory; else the replays/ folder beside the store file.
  static std::string FolderBeside(const std::string& prefsPath);

  explicit ReplayLibrary(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }

  // Saves under a new name made of the recording's date, then drops the oldest unstarred
  // replays beyond kKept. Returns the saved file's path, or "" (and `error`).
  std::string Save(const Replay& replay, std::string& error);
  // Newest first.
  std::vector<Entry> List() const;
  // Renames the file to or from its starred name; returns the new path ("" on failure).
  static std::string SetStarred(const std::string& path, bool starred);
  static bool IsStarred(const std::string& path);
  void Prune() const;

 private:
  std::string folder_;
};

}  // namespace cc
