#pragma once
// Turns SDL events into the Input service's raw events: fingers, the mouse, keys (the phone's
// back button included) and game controllers, hot-plugged into two slots; and, given the app
// lifecycle service, the window's focus and minimising and a phone's background and low-memory
// events. The only part of the input service that sees SDL; the window's event pump hands it
// every event:
//   SdlInputBackend backend(input, mapping);
//   window.AddEventListener([&](const SDL_Event& e) { backend.Handle(e); });
#include <cstdint>
#include <functional>

#include "platform/math.h"

union SDL_Event;
struct _SDL_GameController;

namespace cc {

class AppLifecycle;
class Input;

// How window coordinates become screen pixels (origin bottom-left, y up); the window knows.
struct SdlScreenMapping {
  std::function<Vec2(float x, float y)> windowToScreen;        // mouse events (points, y down)
  std::function<Vec2(float nx, float ny)> normalizedToScreen;  // finger events (0..1, y down)
};

class SdlInputBackend {
 public:
  SdlInputBackend(Input& input, SdlScreenMapping mapping, AppLifecycle* lifecycle = nullptr);
  ~SdlInputBackend();
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  // Feeds one event; false when it is none of the input's business.
  bool Handle(const SDL_Event& event);

 private:
  int FingerSlot(int64_t sdlFinger, bool create);
  void OpenController(int deviceIndex);
  void CloseController(int32_t instanceId);
  int PadSlot(int32_t instanceId) const;

  void ReleaseEverything();

  Input& input_;
  SdlScreenMapping mapping_;
  AppLifecycle* lifecycle_;
  static constexpr int kMaxFingers = 10;
  int64_t fingers_[kMaxFingers];
  bool fingerUsed_[kMaxFingers] = {};
  _SDL_GameController* pads_[2] = {};
  int32_t padIds_[2] = {-1, -1};
  bool startedControllers_ = false;  // we started SDL's controller support, so we stop it
};

}  // namespace cc
