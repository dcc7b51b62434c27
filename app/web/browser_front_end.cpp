// The browser front end: the page's canvas with WebGL2, the browser's frame
// loop, Web Audio, navigator.vibrate and the save folder on IndexedDB. Every
// frame the World is turned into a RenderList and drawn at the canvas's
// drawable size, as the desktop window does.
#include <memory>
#include <string>

#include "app/frame_times.h"
#include "app/runners.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/platform/web/web_audio.h"
#include "engine/platform/web/web_canvas.h"
#include "engine/platform/web/web_haptics.h"
#include "engine/platform/web/web_storage.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_bridge.h"
#include "engine/services/ad_network.h"

namespace app {
namespace {

class BrowserFrontEnd final : public FrontEnd {
 public:
  BrowserFrontEnd(std::unique_ptr<eng::WebCanvas> canvas, std::unique_ptr<eng::GlRenderer> renderer)
      : canvas_(std::move(canvas)), renderer_(std::move(renderer)) {}

  int Run(RunContext& ctx) override {
    eng::World& world = ctx.world;
    const Options& o = ctx.options;
    if (o.frames && *o.frames <= 0) return 0;
    eng::WebLoopOptions loop;
    loop.frames = o.frames.value_or(0);
    // The browser sets the pace; uncapping it is Chromium's flags' business.
    if (!o.frameTimes.empty()) {
      std::string error;
      if (!times_.Open(o.frameTimes, error)) {
        eng::Log::Error(error);
        return 1;
      }
      loop.fixedStep = kTimedFrameStep;
    }
    loop.beforeTick = [this, &ctx] {
      if (times_.open()) times_.Begin();
      BeforeFrame(ctx);
    };
    loop.onSuspend = [&world](bool suspended) {
      world.Service<eng::AudioSystem>().backend().SetPaused(suspended);
    };
    loop.renderFrame = [this, &ctx](int width, int height) {
      ctx.world.Service<eng::Screen>().SetSize(width, height);
      eng::BuildRenderList(ctx.world, width, height, list_);
      renderer_->Render(list_, width, height);
      if (times_.open()) {
        renderer_->WaitForDrawing();
        times_.End();
      }
      AfterFrame(ctx);
    };
    eng::RunWebLoop(world, *canvas_, std::move(loop));  // does not return
    return 0;
  }

  int Finish(RunContext&) override { return 0; }

 private:
  std::unique_ptr<eng::WebCanvas> canvas_;
  std::unique_ptr<eng::GlRenderer> renderer_;
  FrameTimes times_;  // --frame-times, a file the page reads
  eng::RenderList list_;
};

}  // namespace

std::unique_ptr<FrontEnd> CreateWindowFrontEnd(RunContext& ctx, std::string& error) {
  eng::World& world = ctx.world;
  auto canvas = eng::WebCanvas::Create(&error);
  if (!canvas) return nullptr;
  auto renderer = std::make_unique<eng::GlRenderer>();
  if (!renderer->Init(world.Service<eng::RenderSettings>())) {
    error = "the page's WebGL2 context cannot be used (" + renderer->error() + ")";
    return nullptr;
  }
  world.Service<eng::Screen>().SetSize(canvas->drawableWidth(), canvas->drawableHeight());
  world.Service<eng::AudioSystem>().SetBackend(std::make_unique<eng::WebAudioBackend>());
  eng::InstallWebHaptics(world);
  eng::InstallWebStorage(world);
  world.Service<eng::AdNetwork>().SetWatched(true);
  return std::make_unique<BrowserFrontEnd>(std::move(canvas), std::move(renderer));
}

}  // namespace app
