#pragma once
// A headless world with the input and interface services, a 1920×1080 canvas, and helpers to
// put widgets on it and to touch them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc::test {

// Records what the interface does to it; its operations are the targets of bindings.
class UiProbe : public Component {
 public:
  std::vector<std::string> calls;
  int downs = 0, ups = 0;
  int lastPointer = -99;
  std::function<void()> everyUpdate;  // game code run in the frame's update pass

  void Hit() { calls.push_back("Hit"); }
  void Named(std::string s) { calls.push_back("Named:" + s); }
  void Value(float v) { calls.push_back("Value:" + std::to_string(v)); }
  void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
  void OnUpdate() override {
    if (everyUpdate) everyUpdate();
  }
  void OnPointerDown(const PointerEvent& e) override {
    ++downs;
    lastPointer = e.pointerId;
  }
  void OnPointerUp(const PointerEvent& e) override {
    ++ups;
    lastPointer = e.pointerId;
  }
};

class UiFixture : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = MakeWorld();
  Input& input = Input::Install(*world);
  UiSystem& ui = UiSystem::Install(*world);
  GameObject* canvas = MakeCanvas("Canvas");

  GameObject* MakeCanvas(const std::string& name, int order = 0) {
    GameObject* g = world->CreateObject(name);
    g->AddComponent<RectTransform>();
    g->AddComponent<Canvas>()->sortingOrder = order;
    return g;
  }
  // A widget anchored and pivoted at its parent's bottom-left: at 1920×1080, `at` is the
  // screen position of its bottom-left corner.
  GameObject* Widget(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* g = world->CreateObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return g;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(1.f / 60.f);
  }
  void Down(int finger, Vec2 p) { input.FeedTouch(finger, TouchPhase::Began, p); }
  void MoveTo(int finger, Vec2 p) { input.FeedTouch(finger, TouchPhase::Moved, p); }
  void Up(int finger, Vec2 p) { input.FeedTouch(finger, TouchPhase::Ended, p); }
  void Tap(int finger, Vec2 p) {
    Down(finger, p);
    Frame();
    Up(finger, p);
    Frame();
  }
};

}  // namespace cc::test
