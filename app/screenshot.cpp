// --screenshot: the current World drawn once into an offscreen framebuffer of
// the --size dimensions and written as a PNG. It needs no window and no X
// server (EGL on Mesa's surfaceless platform), so headless runs can take one;
// only runs that ask for a screenshot ever create this GL context.
#include <string>

#include "app/runners.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl/leak_check.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_bridge.h"

namespace app {

int TakeScreenshot(RunContext& ctx) {
  const Options& o = ctx.options;
  const std::string& path = o.screenshot;
  eng::OffscreenContext offscreen;
  if (std::string error = offscreen.Create(o.width, o.height); !error.empty()) {
    eng::Log::Error("--screenshot " + path + ": " + error);
    return 1;
  }
  eng::KeepGlDriversForLeakCheck();

  bool written = false;
  {
    // The renderer's GPU objects must go while the offscreen context lives.
    eng::GlRenderer renderer;
    if (!renderer.Init(ctx.world.Service<eng::RenderSettings>())) {
      eng::Log::Error("--screenshot " + path + ": " + renderer.error());
      return 1;
    }
    // The picture is laid out for its own size, whatever the window had.
    ctx.world.Service<eng::Screen>().SetSize(offscreen.width(), offscreen.height());
    eng::RenderList list;
    eng::BuildRenderList(ctx.world, offscreen.width(), offscreen.height(), list);
    renderer.Render(list, offscreen.width(), offscreen.height());
    written = offscreen.WritePng(path);  // logs the reason when it fails
  }
  offscreen.Destroy();
  return written ? 0 : 1;
}

}  // namespace app
