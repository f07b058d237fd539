#include "platform/render/window.h"

#include <SDL.h>
#if CC_HAVE_X11
#include <SDL_syswm.h>  // with X11/Xlib.h
#endif

#include <algorithm>
#include <chrono>

#include "platform/log.h"

namespace cc {
namespace {

constexpr double kFallbackFrameSeconds = 1.0 / 60.0;

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void LogNoWindow(const char* what) {
  Log::Error(std::string("no display: cannot open a window (") + what + ": " + SDL_GetError() +
             "); run with --headless to play without one");
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Windows scales a window that does not say it knows about DPI, blurring it; declared, it
  // gets a drawable of the display's real pixels as macOS and Wayland give one.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogNoWindow("video");
    return nullptr;
  }
  // Without a display SDL falls back to drivers that draw nowhere; a player would stare at
  // nothing, so that counts as no display unless someone asked for such a driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcmp(asked, driver) == 0)) {
    SDL_SetError("only the %s video driver is available", driver);
    LogNoWindow("video");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->openTimes_.videoMs = NowMs();
  int width = std::max(1, options.width), height = std::max(1, options.height);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Keep the reference shape but leave room for the desktop's panels.
    const float s = std::min({1.f, 0.9f * usable.w / width, 0.9f * usable.h / height});
    width = std::max(1, static_cast<int>(width * s));
    height = std::max(1, static_cast<int>(height * s));
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // On X11 a window made for GL can show CPU-drawn frames through its own pixels until the
  // renderer is made, and making the renderer then keeps the window (for a window made
  // without GL, SDL would destroy it and open another).
  const bool framesBeforeRenderer = options.rendererLater && !options.softwareRenderer && driver &&
                                    SDL_strcmp(driver, "x11") == 0;
  if (framesBeforeRenderer) {
    flags |= SDL_WINDOW_OPENGL;
    // The window's pixels must be its own, not a GL texture SDL would start the driver for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    LogNoWindow("window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  w->openTimes_.windowMs = NowMs();
  w->fullscreen_ = options.fullscreen;
  w->pace_ = options.pace;
#ifdef __EMSCRIPTEN__
  // The browser calls each frame at its own display rate; sleeping would only stall the page.
  w->pace_ = false;
#endif
  SDL_SetWindowMinimumSize(w->window_, 480, 270);
  w->vsync_ = options.vsync;
  w->software_ = options.softwareRenderer;
  w->framesBeforeRenderer_ = framesBeforeRenderer;
  if (options.rendererLater) {
    w->RefreshSize();
    return w;
  }
  if (!w->MakeRenderer()) return nullptr;  // the destructor closes the window
  return w;
}

bool Window::MakeRenderer() {
  if (renderer_) return true;
  if (rendererFailed_) return false;
  openTimes_.rendererStartMs = NowMs();
  const Uint32 vsync = vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (!software_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, vsync);
  }
  if (software_) {
    // SDL would back the window's pixels with a GL texture where it finds a fast GL driver,
    // starting one just to ask who made it; frames drawn on the CPU go to the window as they
    // are.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  openTimes_.rendererMs = NowMs();
  if (!renderer_) {
    LogNoWindow("renderer");
    rendererFailed_ = true;
    quit_ = true;  // nothing can be shown: the run ends at the next event pump
    return false;
  }
  SDL_RendererInfo info;
  const bool haveInfo = SDL_GetRendererInfo(renderer_, &info) == 0;
  accelerated_ = haveInfo && (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                 SDL_strcmp(info.name, "software") != 0;
  // SDL's software renderer can claim vsync yet present at once: the loop would spin.
  vsync_ = haveInfo && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && accelerated_;
  RefreshSize();
  Log::Info("window: " + std::to_string(windowW_) + "x" + std::to_string(windowH_) + " points, " +
            std::to_string(pixelW_) + "x" + std::to_string(pixelH_) + " pixels, " +
            (haveInfo ? info.name : "unknown") + " renderer, " +
            (vsync_ ? "vsync" : "paced at 60 Hz"));
  return true;
}

SDL_Renderer* Window::renderer() {
  MakeRenderer();
  return renderer_;
}

bool Window::accelerated() {
  MakeRenderer();
  return accelerated_;
}

bool Window::vsync() {
  MakeRenderer();
  return vsync_;
}

Window::~Window() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_) != 0) {
    pixelW_ = windowW_;
    pixelH_ = windowH_;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    // Before the renderer: what a high-DPI screen gives the window in pixels.
    if (!renderer_) SDL_GetWindowSizeInPixels(window_, &pixelW_, &pixelH_);
#endif
  }
  pixelW_ = std::max(1, pixelW_);
  pixelH_ = std::max(1, pixelH_);
  windowW_ = std::max(1, windowW_);
  windowH_ = std::max(1, windowH_);
}

bool Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          RefreshSize();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          exposed_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The streaming texture's contents (or the texture itself) were lost.
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        if (e.type == SDL_RENDER_DEVICE_RESET) ++deviceResets_;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        break;
      default:
        break;
    }
    // By index: a listener may add or remove listeners.
    for (size_t i = 0; i < listeners_.size(); ++i) {
      EventListener fn = listeners_[i].fn;
      if (fn) fn(e);
    }
  }
  return !quit_;
}

int Window::AddEventListener(EventListener listener) {
  const int id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void Window::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Window::ToggleFullscreen() {
  if (!fullscreen_) {
    SDL_GetWindowSize(window_, &restoreW_, &restoreH_);
    SDL_GetWindowPosition(window_, &restoreX_, &restoreY_);
  }
  fullscreen_ = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
    fullscreen_ = !fullscreen_;
  }
  if (!fullscreen_ && restoreW_ > 0) {
    // Back to the size it had; a window manager has done so already, a bare X server has not.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != restoreW_ || h != restoreH_) {
      SDL_SetWindowSize(window_, restoreW_, restoreH_);
      SDL_SetWindowPosition(window_, restoreX_, restoreY_);
    }
  }
  MatchSystemSize();
  RefreshSize();
}

bool Window::SystemSize(int& w, int& h) const {
#if CC_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes a;
    XSync(info.info.x11.display, False);
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
      w = a.width;
      h = a.height;
      return true;
    }
  }
#else
  (void)w, (void)h;
#endif
  return false;
}

void Window::MatchSystemSize() {
  int sw = 0, sh = 0, rw = 0, rh = 0;
  SDL_GetWindowSize(window_, &sw, &sh);
  if (!SystemSize(rw, rh) || (rw == sw && rh == sh)) return;
#if CC_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  int x = 0, y = 0;
  SDL_Rect display;
  if (fullscreen_ && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
    x = display.x;
    y = display.y;
  } else {
    SDL_GetWindowPosition(window_, &x, &y);
  }
  Display* d = info.info.x11.display;
  XMoveResizeWindow(d, info.info.x11.window, x, y, static_cast<unsigned>(sw),
                    static_cast<unsigned>(sh));
  if (fullscreen_) XRaiseWindow(d, info.info.x11.window);
  XSync(d, False);
  if (SystemSize(rw, rh) && (rw != sw || rh != sh))
    Log::Warning("window: the window stays " + std::to_string(rw) + "x" + std::to_string(rh) +
                 " where " + std::to_string(sw) + "x" + std::to_string(sh) + " was asked for");
  else
    Log::Info("window: no window manager carried out the switch; the window was resized to " +
              std::to_string(sw) + "x" + std::to_string(sh));
#endif
}

float Window::displayDpi() const {
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  float ddpi = 0;
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) != 0) return 0;
  return ddpi;
}

Vec2 Window::WindowToScreen(float x, float y) const {
  return PointsToScreen(x, y, windowW_, windowH_, pixelW_, pixelH_);
}

Vec2 Window::PointsToScreen(float x, float y, int windowW, int windowH, int pixelW, int pixelH) {
  const float sx = static_cast<float>(pixelW) / std::max(1, windowW);
  const float sy = static_cast<float>(pixelH) / std::max(1, windowH);
  return {x * sx, pixelH - y * sy};
}

Vec2 Window::NormalizedToScreen(float nx, float ny) const {
  return {nx * pixelW_, (1 - ny) * pixelH_};
}

bool Window::PresentToSurface(const uint32_t* pixels, int width, int height, int pitchPixels) {
  SDL_Surface* dst = SDL_GetWindowSurface(window_);
  SDL_Surface* src =
      dst ? SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                               pitchPixels * 4, SDL_PIXELFORMAT_ARGB8888)
          : nullptr;
  bool shown = false;
  if (src) {
    int done = -1;
    const Uint32 format = dst->format->format;
    if (src->w == dst->w && src->h == dst->h &&
        (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
        SDL_LockSurface(dst) == 0) {
      // The same layout (the window ignores the alpha byte): rows copied as they are.
      for (int y = 0; y < height; ++y)
        SDL_memcpy(static_cast<uint8_t*>(dst->pixels) + static_cast<size_t>(y) * dst->pitch,
                   pixels + static_cast<size_t>(y) * pitchPixels, static_cast<size_t>(width) * 4);
      SDL_UnlockSurface(dst);
      done = 0;
    } else {
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
      done = src->w == dst->w && src->h == dst->h ? SDL_BlitSurface(src, nullptr, dst, nullptr)
                                                  : SDL_BlitScaled(src, nullptr, dst, nullptr);
    }
    shown = done == 0 && SDL_UpdateWindowSurface(window_) == 0;
    SDL_FreeSurface(src);
  }
  if (!shown) {
    Log::Warning(std::string("window: cannot show a frame before the renderer (") + SDL_GetError() +
                 "); making the renderer now");
    framesBeforeRenderer_ = false;
    return false;
  }
  // Nothing here waits for the display.
  Pace();
  lastPresent_ = SDL_GetPerformanceCounter();
  return true;
}

void Window::Present(const uint32_t* pixels, int width, int height, int pitchPixels) {
  if (showsFramesBeforeRenderer() && PresentToSurface(pixels, width, height, pitchPixels)) return;
  if (!MakeRenderer()) return;
  if (!texture_ || textureW_ != width || textureH_ != height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureW_ = width;
    textureH_ = height;
    if (!texture_) {
      Log::Error(std::string("window: cannot make the frame texture: ") + SDL_GetError());
      return;
    }
  }
  SDL_UpdateTexture(texture_, nullptr, pixels, pitchPixels * 4);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  ShowRendered();
}

void Window::ShowRendered() {
  SDL_RenderPresent(renderer_);
  if (!vsync_) Pace();
  lastPresent_ = SDL_GetPerformanceCounter();
}

bool Window::TakeExposed() {
  const bool e = exposed_;
  exposed_ = false;
  return e;
}

void Window::SkipFrame() {
  Pace();
  lastPresent_ = SDL_GetPerformanceCounter();
}

void Window::Pace() {
  if (!pace_) return;
  // Without a present that waits for vsync, sleep to 60 Hz rather than spin the CPU.
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t due = lastPresent_ + static_cast<uint64_t>(kFallbackFrameSeconds * freq);
  const uint64_t now = SDL_GetPerformanceCounter();
  if (lastPresent_ != 0 && now < due) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / freq));
}

float Window::TakeFrameDelta() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const uint64_t prev = lastCounter_;
  lastCounter_ = now;
  if (prev == 0) return static_cast<float>(kFallbackFrameSeconds);
  return static_cast<float>(static_cast<double>(now - prev) / SDL_GetPerformanceFrequency());
}

}  // namespace cc
