#pragma once
// Code-side listeners of a widget notification, beside its authored bindings.
#include <functional>
#include <utility>
#include <vector>

namespace cc {

template <class... Args>
class UiCallbacks {
 public:
  using Fn = std::function<void(Args...)>;
  int Add(Fn fn) {
    entries_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void Remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.fn = nullptr;
  }
  void Invoke(Args... args) {
    // Handlers may add or remove listeners; a copy keeps the walk sound.
    auto copy = entries_;
    for (auto& e : copy)
      if (e.fn) e.fn(args...);
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace cc
