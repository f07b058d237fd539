#pragma once
// The game being left and returned to: the window losing focus or being minimised, a phone
// sending the app to the background or running low on memory. The platform's event pump
// reports each event as it arrives (sdl_input_backend.h); the store is flushed right then, since
// a phone may freeze or end a backgrounded process before another frame runs. The game hears of
// it at the next input phase (leftThisFrame) and decides what to pause; nothing resumes by
// itself on return.
#include "platform/engine_system.h"

namespace cc {

class World;

enum class AppEvent {
  // Leaving.
  FocusLost,
  Minimized,
  WillEnterBackground,
  LowMemory,
  // Returning.
  FocusGained,
  Restored,
  DidEnterForeground,
};

class AppLifecycle : public EngineSystem {
 public:
  // Installs the service into the world, or returns the one already installed.
  static AppLifecycle& Install(World& world);
  explicit AppLifecycle(World& world) : world_(world) {}

  // One event, as it arrives. A leaving one flushes the store at once and is traced
  // ("app_leave"); a returning one is traced ("app_return").
  void Notify(AppEvent event);
  static bool IsLeaving(AppEvent event) { return event <= AppEvent::LowMemory; }
  static const char* Name(AppEvent event);  // "focus_lost", "minimized", ...

  // The game was left since the previous frame (committed at the input phase, like a key).
  bool leftThisFrame() const { return left_; }
  // Left and not returned to yet (a low-memory warning leaves the game where it is).
  bool away() const { return away_; }

  void OnInput(World& world) override;

 private:
  World& world_;
  bool pending_ = false;
  bool left_ = false;
  bool away_ = false;
};

}  // namespace cc
