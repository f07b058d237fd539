#include "platform/engine.h"

#include <SDL.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/background_task.h"
#include "platform/input/app_lifecycle.h"
#include "platform/input/input.h"
#include "platform/input/internal/sdl_input_backend.h"
#include "platform/input/scripted_input.h"
#include "platform/internal/cache_file.h"
#include "platform/log.h"
#include "platform/physics/physics2d.h"
#include "platform/render/internal/art_rasteriser.h"
#include "platform/render/internal/frame_stats.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace cc {
namespace {

// Owns what lives beside the world for a windowed run: the window and the SDL input feed.
class EngineHost : public EngineSystem {
 public:
  std::unique_ptr<Window> window;
  std::unique_ptr<SdlInputBackend> sdlInput;
  FrameStats frameStats;
  std::function<void(World&, float)> driver;
  bool quit = false;
  std::future<uint64_t> cacheTrim;  // waited for when the world goes
  bool sceneMarked = false, rendererMarked = false;

  // The renderer is made in the first frame; its marks follow that frame's line.
  void MarkRenderer() {
    if (rendererMarked || !window || window->openTimes().rendererMs <= 0) return;
    rendererMarked = true;
    frameStats.Mark("renderer_start", window->openTimes().rendererStartMs);
    frameStats.Mark("renderer", window->openTimes().rendererMs);
  }

  void OnSceneLoaded(World&) override {
    if (sceneMarked) return;
    sceneMarked = true;
    frameStats.Mark("scene_loaded");
  }
};

class HostAppServices : public AppServices {
 public:
  explicit HostAppServices(EngineHost& host) : host_(host) {}
  void Quit() override {
    host_.quit = true;
    if (host_.window) host_.window->RequestQuit();
  }
  void OpenUrl(const std::string& url) override {
    // Only https addresses ever reach the platform's opener; no shell is involved.
    if (url.rfind("https://", 0) != 0) {
      Log::Error("refused to open a non-https address");
      return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
      Log::Info(std::string("cannot open ") + url + ": " + SDL_GetError());
  }

 private:
  EngineHost& host_;
};

}  // namespace

bool InstallEngine(World& world, const EngineOptions& options) {
  auto& host = world.AddSystem(std::make_unique<EngineHost>());
  world.SetAppServices(std::make_unique<HostAppServices>(host));

  RenderOptions ro;
  ro.headless = options.headless;
  ro.width = options.width;
  ro.height = options.height;
  ro.record = options.headless;
  ro.drawPixels = options.headless && options.rasteriseEveryFrame;
  ro.renderer = options.softwareRenderer ? RendererKind::Software : RendererKind::Gpu;
  if (!options.frameStatsFile.empty() && !host.frameStats.Open(options.frameStatsFile))
    return false;
  host.frameStats.Mark("engine");
  const std::string artCache = options.cacheFolder.empty() ? "" : options.cacheFolder + "/art";
  const std::string musicCache = options.cacheFolder.empty() ? "" : options.cacheFolder + "/music";
  // Only the folders the engine writes count toward its limit: the cache folder may hold
  // other tools' files (the browser build keeps its libraries beside them).
  if (!options.cacheFolder.empty())
    host.cacheTrim = StartBackgroundTask(
        CacheFile::Trim, std::vector<std::string>{artCache, musicCache}, options.cacheLimitBytes);
  ArtRasteriser::SetCacheFolder(artCache);
  ArtRasteriser::SetWorkers(options.workers);
  if (!options.headless) {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    // The first frame makes the renderer, once the scene is loaded and its art is being
    // rasterised on the workers: starting the graphics driver takes as long as both.
    wo.rendererLater = true;
    wo.softwareRenderer = options.softwareRenderer;
    host.window = Window::Open(wo);
    if (!host.window) return false;
    const Window::OpenTimes& opened = host.window->openTimes();
    host.frameStats.Mark("video", opened.videoMs);
    host.frameStats.Mark("window", opened.windowMs);
    ro.window = host.window.get();
  }
  Input& input = Input::Install(world);
  AppLifecycle& lifecycle = AppLifecycle::Install(world);
  Physics2D::Install(world);
  AnimationSystem::Install(world);
  RenderSystem& render = RenderSystem::Install(world, ro);
  UiSystem& ui = UiSystem::Install(world);
  if (host.window) ui.SetDisplayDpi(host.window->displayDpi());
  input.SetScreenSize(render.screenSize());

  if (host.window) {
    Window* win = host.window.get();
    SdlScreenMapping mapping{[win](float x, float y) { return win->WindowToScreen(x, y); },
                             [win](float nx, float ny) { return win->NormalizedToScreen(nx, ny); }};
    host.sdlInput = std::make_unique<SdlInputBackend>(input, mapping, &lifecycle);
    SdlInputBackend* backend = host.sdlInput.get();
    win->AddEventListener([backend](const SDL_Event& e) { backend->Handle(e); });
  }
  // After the controllers' start: the sound device opens on a thread of its own, and SDL's
  // subsystems are best started one at a time.
  AudioSystem::Install(world).SetMusicCacheFolder(musicCache);
  host.frameStats.Mark("engine_ready");
  if (!options.inputScript.empty()) {
    ScriptedInput script = ScriptedInput::Load(options.inputScript);
    if (!script.loaded()) return false;
    input.Replay(std::move(script));
  }
  return true;
}

bool PumpEngine(World& world) {
  EngineHost* host = world.findSystem<EngineHost>();
  if (!host || !host->window) return false;
  if (!host->window->PumpEvents() || host->quit) return false;
  if (auto* input = world.findSystem<Input>(); input && world.findSystem<RenderSystem>())
    input->SetScreenSize(world.findSystem<RenderSystem>()->screenSize());
  const float dt = host->window->TakeFrameDelta();
  if (host->driver) {
    auto driver = host->driver;  // it may clear itself
    driver(world, dt);
  } else {
    host->frameStats.Frame(world, dt);
  }
  host->MarkRenderer();
  return !host->quit;
}

void RunEngineFrame(World& world, float dt) {
  EngineHost* host = world.findSystem<EngineHost>();
  if (host && host->driver) {
    auto driver = host->driver;  // it may clear itself
    driver(world, dt);
  } else if (host) {
    host->frameStats.Frame(world, dt);
  } else {
    world.Frame(dt);
  }
}

void SetEngineFrameDriver(World& world, std::function<void(World&, float realDelta)> driver) {
  if (EngineHost* host = world.findSystem<EngineHost>()) host->driver = std::move(driver);
}

bool EngineQuitRequested(World& world) {
  EngineHost* host = world.findSystem<EngineHost>();
  return host && host->quit;
}

bool SaveEngineScreenshot(World& world, const std::string& pngPath) {
  RenderSystem* r = world.findSystem<RenderSystem>();
  if (!r) return false;
  return r->SaveScreenshot(pngPath);
}

}  // namespace cc
