// A high-DPI screen shows a 960×540-point window at 1920×1080 pixels: the interface is laid out
// and drawn at the pixel size, and a click or a tap at a point presses what is drawn under it.
// SDL events are made by hand through the window's own point-to-pixel mapping, so no 2× display
// is needed (a virtual X display cannot give one).
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/internal/sdl_input_backend.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace cc::test {
namespace {

class HighDpiTest : public UiFixture {
 protected:
  static constexpr int kPointsW = 960, kPointsH = 540, kPixelsW = 1920, kPixelsH = 1080;
  // Bottom-left at pixel (1500, 100), 300×100 pixels: points (750, 440)–(900, 490), y down.
  GameObject* go = Widget("Button", canvas, {1500, 100}, {300, 100});
  Button* button = go->AddComponent<Button>();
  UiProbe* probe = world->CreateObject("Probe")->AddComponent<UiProbe>();
  SdlInputBackend backend{input,
                          {[](float x, float y) {
                             return Window::PointsToScreen(x, y, kPointsW, kPointsH, kPixelsW,
                                                           kPixelsH);
                           },
                           [](float nx, float ny) {
                             return Vec2{nx * kPixelsW, (1 - ny) * kPixelsH};
                           }}};

  void SetUp() override {
    go->AddComponent<Image>();
    button->onClick.push_back(UiBinding::To(*probe, "Hit"));
    Frame();
  }
  void Click(int x, int y) {
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      e.type = type;
      backend.Handle(e);
      Frame();
    }
  }
  void Touch(float nx, float ny) {
    SDL_Event e{};
    e.tfinger.fingerId = 7;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
      e.type = type;
      backend.Handle(e);
      Frame();
    }
  }
};

TEST_F(HighDpiTest, APointerAtAPointPressesWhatIsDrawnUnderIt) {
  Click(825, 465);  // the button's middle, in points
  EXPECT_EQ(probe->calls.size(), 1u) << "a click in points lands on the pixels drawn there";
  Click(100, 100);  // elsewhere: nothing
  EXPECT_EQ(probe->calls.size(), 1u);
  Touch(825.f / kPointsW, 465.f / kPointsH);
  EXPECT_EQ(probe->calls.size(), 2u) << "a tap too";
}

}  // namespace
}  // namespace cc::test
