// The windowed front end: an SDL window with its GL context, the desktop
// loop, sound through the sound card and gamepad rumble. Every frame the
// World is turned into a RenderList and drawn at the window's drawable size,
// which is also what the Screen service (and so the canvas) sees.
#include <memory>
#include <string>

#include "app/frame_times.h"
#include "app/runners.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl/desktop_runner.h"
#include "engine/platform/sdl/leak_check.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_haptics.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_bridge.h"
#include "engine/services/ad_network.h"

namespace app {
namespace {

class WindowFrontEnd final : public FrontEnd {
 public:
  WindowFrontEnd(std::unique_ptr<eng::SdlWindow> window, std::unique_ptr<eng::GlRenderer> renderer,
                 eng::World& world, std::unique_ptr<FrameTimes> times)
      : window_(std::move(window)),
        renderer_(std::move(renderer)),
        world_(world),
        times_(std::move(times)) {}

  ~WindowFrontEnd() override {
    // The sound device goes before the window, and the renderer's GPU objects
    // are freed while the window's context still exists.
    if (auto* audio = world_.FindService<eng::AudioSystem>()) audio->SetBackend(nullptr);
    renderer_.reset();
  }

  int Run(RunContext& ctx) override {
    eng::World& world = ctx.world;
    const Options& o = ctx.options;
    // The desktop loop reads 0 as "until quit"; --frames 0 means no frame,
    // as it does headless.
    if (o.frames && *o.frames <= 0) return 0;
    eng::LoopOptions loop;
    loop.runInBackground = o.runInBackground;
    loop.frames = o.frames.value_or(0);
    if (times_) loop.fixedStep = kTimedFrameStep;
    loop.beforeTick = [this, &ctx] {
      if (times_) times_->Begin();
      BeforeFrame(ctx);
    };
    loop.onSuspend = [&world](bool suspended) {
      world.Service<eng::AudioSystem>().backend().SetPaused(suspended);
    };
    return eng::RunDesktopLoop(world, *window_, loop, [this, &ctx](int width, int height) {
      ctx.world.Service<eng::Screen>().SetSize(width, height);
      eng::BuildRenderList(ctx.world, width, height, list_);
      renderer_->Render(list_, width, height);
      if (times_) {
        renderer_->WaitForDrawing();
        times_->End();
      }
      AfterFrame(ctx);
    });
  }

  int Finish(RunContext& ctx) override {
    std::string error;
    if (times_ && !times_->Close(error)) {
      eng::Log::Error(error);
      return 1;
    }
    if (ctx.options.screenshot.empty()) return 0;
    // The offscreen capture cannot make its context current while the
    // window's is; the run is over, so the window goes first.
    renderer_.reset();
    window_.reset();
    return TakeScreenshot(ctx);
  }

 private:
  std::unique_ptr<eng::SdlWindow> window_;
  std::unique_ptr<eng::GlRenderer> renderer_;
  eng::World& world_;
  std::unique_ptr<FrameTimes> times_;  // --frame-times
  eng::RenderList list_;
};

}  // namespace

std::unique_ptr<FrontEnd> CreateWindowFrontEnd(RunContext& ctx, std::string& error) {
  const Options& o = ctx.options;
  eng::World& world = ctx.world;
  const eng::RenderSettings& settings = world.Service<eng::RenderSettings>();

  eng::WindowOptions windowOptions;
  windowOptions.width = o.width;
  windowOptions.height = o.height;
  windowOptions.fullscreen = o.fullscreen;
  windowOptions.vsync = settings.vsync;
  std::unique_ptr<FrameTimes> times;
  if (!o.frameTimes.empty()) {
    times = std::make_unique<FrameTimes>();
    if (!times->Open(o.frameTimes, error)) return nullptr;
    windowOptions.vsync = false;
    windowOptions.paced = false;
  }
  auto window = eng::SdlWindow::Create(windowOptions, &error);
  if (!window) return nullptr;
  eng::KeepGlDriversForLeakCheck();

  auto renderer = std::make_unique<eng::GlRenderer>();
  if (!renderer->Init(settings)) {
    error = "the window has no usable OpenGL 3.3 (" + renderer->error() +
            "); run with --headless to play without a window";
    return nullptr;
  }

  // The canvas lays out for the real drawable size from the very first frame.
  world.Service<eng::Screen>().SetSize(window->drawableWidth(), window->drawableHeight());
  world.Service<eng::AudioSystem>().SetBackend(std::make_unique<eng::SdlAudioBackend>());
  eng::InstallSdlHaptics(world);
  // Someone watches the window, so house videos run their full length.
  world.Service<eng::AdNetwork>().SetWatched(true);
  return std::make_unique<WindowFrontEnd>(std::move(window), std::move(renderer), world,
                                          std::move(times));
}

}  // namespace app
