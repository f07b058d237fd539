#pragma once
// Records every fight the world plays: at the start of a scene it notes what the scene starts
// from (clock, random state, input state, every stored value); if the scene holds a fight, it
// keeps each frame's real duration and raw input and the fighters' state hash after every
// second, and when the scene ends it saves the replay (to the library folder and/or one file).
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "platform/engine_system.h"
#include "replay/replay.h"

namespace cc {

class ReplayRecorder : public EngineSystem {
 public:
  struct Options {
    std::string folder;      // "" : no library (a store in memory)
    std::string recordFile;  // "" : none; else every fight is also written there (the last stays)
    std::string contentRoot;
  };
  static ReplayRecorder& Install(World& world, Options options);
  ReplayRecorder(World& world, Options options);
  ~ReplayRecorder() override;

  // The game version a replay carries and must match to be played.
  static const char* GameVersion();

  // Saves the fight in progress, if any (the run is ending). False when a save failed.
  bool Finish();
  bool recording() const { return recording_; }
  const Replay& current() const { return replay_; }
  // The last file written to the library ("" if none).
  const std::string& lastSaved() const { return lastSaved_; }
  // Scenes of fights the player does not play for keeps (the lab) call this at their start.
  void SkipThisScene() { recording_ = false; }

  void OnInput(World& world) override;
  void OnRender(World& world) override;
  void OnSceneUnloading(World& world) override;
  void OnSceneBuilding(World& world, const std::string& name) override;
  void OnSceneLoaded(World& world) override;

 private:
  void Summarise(World& world);
  uint64_t contentHash();

  World& world_;
  Options options_;
  Replay replay_;
  bool recording_ = false;
  bool saveFailed_ = false;
  double nextMark_ = 1;
  std::string lastSaved_;
  std::shared_future<uint64_t> contentHash_;
};

}  // namespace cc
