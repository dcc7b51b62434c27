// zombie-sweep: the program. Parses the command line, starts the game on a
// World and runs the loop — headless with a fixed 1/60 s frame, or in a window.
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/event_trace.h"
#include "app/options.h"
#include "app/print_save.h"
#include "app/runners.h"
#include "app/world_dump.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/preferred_locale.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_language.h"
#include "engine/render/debug_draw.h"
#include "game/autoplay/auto_player.h"
#include "game/core/game_setup.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// Every file the run was asked to write has been written. Each failure said
// so in an error line when it happened, except a --dump-world frame that the
// run never reached, which is said here.
bool OutputsWritten(const app::RunContext& ctx, const app::EventTrace& trace) {
  const app::Options& o = ctx.options;
  bool ok = !ctx.dumpFailed && !trace.failed() && !ctx.world.input().recordingFailed();
  if (o.dumpFrame && !ctx.dumped) {
    eng::Log::Error("--dump-world " + std::to_string(*o.dumpFrame) + ":" + o.dumpFile +
                    ": the run ended at frame " + std::to_string(ctx.world.time().frameCount) +
                    ", before that frame; nothing was written");
    ok = false;
  }
  if (const auto* store = ctx.world.FindService<eng::PreferenceStore>(); store && !store->lastFlushOk())
    ok = false;
  return ok;
}

std::filesystem::path AssetsDir(const app::Options& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  if (const char* env = std::getenv("ZS_ASSETS"); env && *env) return env;
  return ZS_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = app::ParseOptions(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "zombie-sweep: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  const app::Options& o = *parsed;
  if (o.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }

  if (o.printSave)
    return app::PrintSave(o.dataDir.empty() ? eng::PreferenceStore::DefaultDataDir()
                                            : std::filesystem::path(o.dataDir));

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  eng::World world(o.seed);
  // The window refines this with its drawable size; headless runs keep it.
  world.Service<eng::Screen>().SetSize(o.width, o.height);
  // Systems that keep the language outside the locale variables tell the platform.
  world.Service<eng::DeviceLanguage>().Set(eng::SystemLanguage(eng::PreferredLocale().c_str()));
  // Drawn in the window and in --screenshot pictures alike.
  if (o.debugDraw) eng::DebugDraw::Of(world).SetEnabled(true);
  app::RunContext ctx{world, o, &gStop};
  // Its own draws, apart from the World's.
  game::AutoPlayer autoplay(o.seed, o.novice ? game::PlayStyle::Novice : game::PlayStyle::Skilled);
  if (o.autoplay) ctx.autoplay = &autoplay;

  app::EventTrace trace;
  if (!o.traceEvents.empty()) {
    if (!trace.Open(o.traceEvents, error)) {
      eng::Log::Error(error);
      return 1;
    }
    trace.Attach(world);
  }
  if (o.stages) {
    trace.QuitAfterStages(*o.stages);
    if (o.traceEvents.empty()) trace.Attach(world);
  }
  if (!o.replayInput.empty() && !world.input().StartReplay(o.replayInput, &error)) {
    eng::Log::Error(error);
    return 1;
  }
  if (!o.recordInput.empty() && !world.input().StartRecording(o.recordInput, &error)) {
    eng::Log::Error(error);
    return 1;
  }

  game::GameSetup setup;
  setup.assetsDir = AssetsDir(o);
  setup.extraResourceRoots.push_back(ZS_GENERATED_DIR);
  setup.dataDir = o.dataDir.empty() ? eng::PreferenceStore::DefaultDataDir()
                                    : std::filesystem::path(o.dataDir);
  setup.level = o.level;
  setup.language = o.language;
  // A run that picks its level is a trial: against the player's own data
  // folder it must not overwrite the real progress, so it reads the save and
  // writes nothing. Pointed at a folder of its own, it saves as usual.
  setup.writeSave = !(o.level && o.dataDir.empty());

  int status = 0;
  if (!o.viewMap.empty()) {
    status = app::RunMapViewer(ctx, setup);
  } else {
    // The window (if any) comes first, so a missing display is reported
    // before the game has touched the save.
    auto frontEnd = app::CreateFrontEnd(ctx, error);
    if (!frontEnd) {
      eng::Log::Error(error);
      return 1;
    }
    if (!game::StartGame(world, setup, error)) {
      eng::Log::Error(error);
      return 1;
    }
    status = frontEnd->Run(ctx);
    game::StopGame(world);
    if (status == 0) status = frontEnd->Finish(ctx);
  }
  trace.Detach();
  if (status == 0 && !OutputsWritten(ctx, trace)) status = 1;
  return status;
}
