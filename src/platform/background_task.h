#pragma once
// Work that may run beside the frame loop: on a thread of its own where the platform has
// threads; in the browser build (no threads without cross-origin isolation) it runs when its
// result is first asked for, on the asking thread.
#include <future>
#include <type_traits>
#include <utility>

namespace cc {

template <class Fn, class... Args>
std::future<std::invoke_result_t<std::decay_t<Fn>, std::decay_t<Args>...>> StartBackgroundTask(
    Fn&& fn, Args&&... args) {
#ifdef __EMSCRIPTEN__
  constexpr auto kPolicy = std::launch::deferred;
#else
  constexpr auto kPolicy = std::launch::async;
#endif
  return std::async(kPolicy, std::forward<Fn>(fn), std::forward<Args>(args)...);
}

}  // namespace cc
