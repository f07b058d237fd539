/*
 * Turns the platform's leave and return events into a flag the game reads once per frame. Notify
 * acts the moment an event arrives and marks a leave as pending; OnInput later moves that mark
 * into left_, where it lasts until the next input phase.
 */
#include "platform/input/app_lifecycle.h"

#include <memory>

#include "platform/pref_store.h"
#include "platform/world.h"

namespace cc {

AppLifecycle& AppLifecycle::Install(World& world) {
  if (AppLifecycle* existing = world.findSystem<AppLifecycle>()) return *existing;
  return world.AddSystem(std::make_unique<AppLifecycle>(world));
}

const char* AppLifecycle::Name(AppEvent event) {
  switch (event) {
    case AppEvent::FocusLost:
      return "focus_lost";
    case AppEvent::Minimized:
      return "minimized";
    case AppEvent::WillEnterBackground:
      return "will_enter_background";
    case AppEvent::LowMemory:
      return "low_memory";
    case AppEvent::FocusGained:
      return "focus_gained";
    case AppEvent::Restored:
      return "restored";
    case AppEvent::DidEnterForeground:
      return "did_enter_foreground";
  }
  return "unknown";
}

void AppLifecycle::Notify(AppEvent event) {
  if (!IsLeaving(event)) {
    away_ = false;
    world_.trace().Emit("app_return", {{"reason", Name(event)}});
    return;
  }
  // Every write is committed already; this also forces them to disk before the process may be
  // frozen or killed without another word.
  world_.prefs().Flush();
  pending_ = true;
  if (event != AppEvent::LowMemory) away_ = true;
  world_.trace().Emit("app_leave", {{"reason", Name(event)}});
}

void AppLifecycle::OnInput(World&) {
  // Several leaves between two input phases merge into one frame of left_. A return in between
  // clears away_ but not pending_, so the game still learns that it was left.
  left_ = pending_;
  pending_ = false;
}

}  // namespace cc
