#pragma once
// One key or pad button pressed and let go as a player would in the in-process end-to-end
// checks: down for one frame, up, then a few frames for the page to answer.
#include <functional>
#include <variant>

#include "platform/input/input.h"

namespace cc::e2e {

using KeyPress = std::variant<Key, GamepadButton>;

// `frames(n)` runs n frames the way the test's world is driven; the pad is player 1's.
inline void PressOnce(Input& input, const KeyPress& p, const std::function<void(int)>& frames) {
  if (const Key* k = std::get_if<Key>(&p)) {
    input.FeedKey(*k, true);
    frames(1);
    input.FeedKey(*k, false);
  } else {
    const int b = static_cast<int>(std::get<GamepadButton>(p));
    input.FeedGamepadButton(0, b, true);
    frames(1);
    input.FeedGamepadButton(0, b, false);
  }
  frames(6);
}

}  // namespace cc::e2e
