#pragma once
// A headless world over tests/data/shell with the input, interface and audio services, and
// helpers that build objects whose fields are set before their creation hooks run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "support/test_context.h"

namespace cc::test {

class ShellFixture : public TestContext {
 protected:
  ShellFixture() : TestContext({CC_TEST_DATA_DIR "/shell"}) {}
  Input& input = Input::Install(*world);
  UiSystem& ui = UiSystem::Install(*world);
  AudioSystem& audio = AudioSystem::Install(*world);

  static void Activate(GameObject* g) { g->SetActive(true); }

  GameObject* Canvas(const std::string& name = "Canvas") {
    GameObject* g = world->CreateObject(name);
    g->AddComponent<RectTransform>();
    g->AddComponent<cc::Canvas>();
    return g;
  }
  // The clip path of every play the headless audio recorded, in order, joined by spaces.
  std::string Plays() const {
    std::string out;
    for (const auto& p : audio.plays()) (out += out.empty() ? "" : " ") += p.clip;
    return out;
  }
};

}  // namespace cc::test
