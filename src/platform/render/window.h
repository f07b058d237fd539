#pragma once
// The desktop/phone window: landscape, resizable, high-DPI aware, F11 toggles fullscreen,
// presents frames with vsync. Its event pump hands every SDL event to the listeners (the input
// service translates them); screen points are pixels from the bottom-left, y up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace cc {

struct WindowOptions {
  std::string title = "Cretaclash";
  int width = 1920, height = 1080;  // in window points; shrunk to fit the display
  bool fullscreen = false;
  bool vsync = true;
  bool pace = true;  // without vsync (or with nothing new to show), sleep to 60 Hz
  // The renderer is made the first time it is needed instead of with the window: making it
  // loads and starts the graphics driver, which can take longer than loading the first scene,
  // so the game loads it and starts its art meanwhile.
  bool rendererLater = false;
  // Frames are drawn on the CPU (the software canvas): SDL's own software renderer shows them,
  // and the graphics driver is never loaded.
  bool softwareRenderer = false;
};

class Window {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;

  // Opens the window, or returns nullptr after one log line (no display: run with --headless).
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles window events (quit, resize, F11) and passes every event to the listeners.
  // Returns false once the user asked to quit.
  bool PumpEvents();
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Drawable size in pixels (larger than the window size on high-DPI screens).
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  // The diagonal dots per inch SDL reports for the window's display; 0 when it cannot tell.
  float displayDpi() const;
  // Window coordinates of mouse events (points, y down) to screen pixels (y up).
  Vec2 WindowToScreen(float x, float y) const;
  // The same for a window of windowW × windowH points drawn at pixelW × pixelH pixels (a
  // high-DPI screen has more pixels than points).
  static Vec2 PointsToScreen(float x, float y, int windowW, int windowH, int pixelW, int pixelH);
  // Normalised touch coordinates (0..1, y down) to screen pixels (y up).
  Vec2 NormalizedToScreen(float nx, float ny) const;

  // Shows a finished frame (0xAARRGGBB, row 0 at the top) and waits for vsync. Before a GPU
  // window's renderer is made, where the window can show it (see showsFramesBeforeRenderer),
  // the frame goes straight to the window's pixels and the renderer is left for later.
  void Present(const uint32_t* pixels, int width, int height, int pitchPixels);
  // Whether a frame drawn on the CPU can be shown now without making the renderer: a GPU
  // window whose renderer is still to be made, on a window system where the window's own
  // pixels and the graphics driver can take turns (X11). Starting the driver takes longer
  // than drawing a first frame on the CPU.
  bool showsFramesBeforeRenderer() const { return framesBeforeRenderer_ && !renderer_; }
  // Shows what was drawn through renderer() and waits for vsync (or paces to 60 Hz).
  void ShowRendered();
  // Nothing new to show this frame: waits until the next frame is due instead.
  void SkipFrame();
  // Whether the window system showed the window again (uncovered, restored, shown) since the
  // last call: a window that kept its last frame rather than drawing a new one must present
  // it again, as what is on screen may be gone.
  bool TakeExposed();
  // The window's SDL renderer (made now if it was left for later; nullptr, after one log
  // line, when none can be made) and whether it runs on a graphics device.
  SDL_Renderer* renderer();
  bool hasRenderer() const { return renderer_ != nullptr; }
  SDL_Window* sdlWindow() const { return window_; }
  bool accelerated();
  bool vsync();
  // Bumps when the device lost every texture (they must all be made again).
  int64_t deviceResets() const { return deviceResets_; }
  // Real seconds since the previous call (the frame delta to hand to World::Frame).
  float TakeFrameDelta();
  // When each step of opening finished, in milliseconds of std::chrono::steady_clock (the
  // start-up benchmark lines them up with the launch); 0 for a step not taken yet.
  struct OpenTimes {
    double videoMs = 0, windowMs = 0, rendererStartMs = 0, rendererMs = 0;
  };
  const OpenTimes& openTimes() const { return openTimes_; }

 private:
  Window() = default;
  bool MakeRenderer();
  bool PresentToSurface(const uint32_t* pixels, int width, int height, int pitchPixels);
  void RefreshSize();
  void Pace();
  // The size the window system itself gives the window, where it can be asked (X11).
  bool SystemSize(int& w, int& h) const;
  // After a fullscreen switch: where the window system left the window at another size than
  // SDL now assumes (a bare X server has no window manager to carry the request out), the
  // window is moved and sized as asked.
  void MatchSystemSize();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  int windowW_ = 0, windowH_ = 0, pixelW_ = 0, pixelH_ = 0;
  bool fullscreen_ = false, quit_ = false, vsync_ = true, accelerated_ = false, pace_ = true;
  bool exposed_ = false;
  bool software_ = false, rendererFailed_ = false, framesBeforeRenderer_ = false;
  int64_t deviceResets_ = 0;
  OpenTimes openTimes_;
  int restoreX_ = 0, restoreY_ = 0, restoreW_ = 0, restoreH_ = 0;  // before fullscreen
  uint64_t lastCounter_ = 0;
  uint64_t lastPresent_ = 0;
  struct Listener {
    int id;
    EventListener fn;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace cc
