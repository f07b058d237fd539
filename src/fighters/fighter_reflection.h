#pragma once
// Lets a fighter component register operations it keeps private: the timer targets (Regen,
// RecoverJump, FadeOut, ...) must be reachable by name from the engine's timers, yet they are
// not commands for other components. Each component's source defines Register for its type
// and calls it from its CC_COMPONENT block; the class names this struct as a friend.
#include "platform/type_registry.h"

namespace cc {

template <class T>
struct FighterReflection {
  static void Register(TypeBuilder<T>& r);
};

}  // namespace cc
