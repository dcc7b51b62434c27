#include <chrono>
#include <cstdio>

#include "app/runners.h"
#include "app/world_dump.h"
#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/services/analytics_client.h"

namespace app {
namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

class HeadlessFrontEnd : public FrontEnd {
 public:
  int Run(RunContext& ctx) override {
    eng::World& world = ctx.world;
    const auto& o = ctx.options;
    while (!*ctx.stop && !world.quitRequested()) {
      if (o.frames && world.time().frameCount >= *o.frames) break;
      BeforeFrame(ctx);
      world.Tick(kHeadlessFrameTime);
      recorder_.Advance(kHeadlessFrameTime);
      AfterFrame(ctx);
    }
    return 0;
  }
  int Finish(RunContext& ctx) override;

  // --audio-out: the file is made before the game starts, so a path that
  // cannot be written stops the run before it has touched the save.
  bool RecordSound(RunContext& ctx, std::string& error) {
    return recorder_.Open(ctx.world.Service<eng::AudioSystem>().bus(), ctx.options.audioOut,
                          &error);
  }

 private:
  eng::AudioRecorder recorder_;
};

}  // namespace

void AfterFrame(RunContext& ctx) {
  const auto& o = ctx.options;
  if (o.dumpFrame && ctx.world.time().frameCount == *o.dumpFrame) {
    std::string error;
    ctx.dumped = true;
    if (!DumpWorld(ctx.world, o.dumpFile, error)) {
      eng::Log::Error(error);
      ctx.dumpFailed = true;
    }
  }
}

std::unique_ptr<FrontEnd> CreateHeadlessFrontEnd() { return std::make_unique<HeadlessFrontEnd>(); }

namespace {

std::unique_ptr<FrontEnd> CreateHeadless(RunContext& ctx, std::string& error) {
  auto frontEnd = std::make_unique<HeadlessFrontEnd>();
  if (!ctx.options.audioOut.empty() && !frontEnd->RecordSound(ctx, error)) return nullptr;
  return frontEnd;
}

}  // namespace

std::unique_ptr<FrontEnd> CreateFrontEnd(RunContext& ctx, std::string& error) {
  if (ctx.options.headless) {
    // No window tells the canvas its size, so --size does; a screenshot is
    // then laid out exactly as the run was.
    ctx.world.Service<eng::Screen>().SetSize(ctx.options.width, ctx.options.height);
    // A headless run's minutes are its frames, not the wall clock's (an hour
    // of play passes in seconds): analytics events are stamped with the
    // run's own time, from the moment it started, so gaps between them read
    // as a player would have lived them.
    eng::World& world = ctx.world;
    const auto started = std::chrono::system_clock::now();
    world.Service<eng::AnalyticsClient>().SetClock([&world, started] {
      return started + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(world.time().unscaledTime));
    });
    return CreateHeadless(ctx, error);
  }
  return CreateWindowFrontEnd(ctx, error);
}

int HeadlessFrontEnd::Finish(RunContext& ctx) {
  int status = 0;
  std::string error;
  if (!recorder_.Close(&error)) {
    eng::Log::Error(error);
    status = 1;
  }
  if (ctx.options.screenshot.empty()) return status;
  const int shot = TakeScreenshot(ctx);
  return status ? status : shot;
}

}  // namespace app
