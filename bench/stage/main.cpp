// zs_stage_bench: the cost of a whole stage frame with N chasing zombies,
// and of the same bodies and agents through Bullet and DetourCrowd alone
// (--raw). Prints one JSON line of per-frame averages; see stage_options.h
// for the flags. Bad flags: one line on standard error, exit 2.
#include <cstdio>
#include <string>

#include "bench/stage/figures.h"
#include "bench/stage/game_stage.h"
#include "bench/stage/raw_settings.h"
#include "bench/stage/raw_stage.h"
#include "bench/stage/stage_layout.h"
#include "bench/stage/stage_options.h"

namespace {

constexpr const char* kMap = "BenchMaps/Plain";
constexpr const char* kAgentZombie = "BenchMaps/ZombieAgent";
constexpr const char* kBodyZombie = "BenchMaps/ZombieBody";

}  // namespace

int main(int argc, char** argv) {
  using namespace stage_bench;
  StageOptions options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "zs_stage_bench: %s\n", error.c_str());
    return 2;
  }
  StageLayout layout;
  const std::string resources = std::string(ZS_ASSETS_DIR) + "/Resources";
  const std::string mapFile = resources + "/" + kMap + ".json";
  if (!LoadLayout(mapFile, options.zombies, layout, error)) {
    std::fprintf(stderr, "zs_stage_bench: %s\n", error.c_str());
    return 2;
  }
  Figures figures;
  bool ok;
  if (options.raw) {
    RawNavSettings nav;
    RawZombieSettings zombies;
    RawLayers layers;
    ok = LoadRawSettings(resources, nav, zombies, layers, error) &&
         RunRaw(options, layout, nav, zombies, layers, figures, error);
  } else {
    ok = RunGame(options, layout, {kMap, kAgentZombie, kBodyZombie}, figures, error);
  }
  if (!ok) {
    std::fprintf(stderr, "zs_stage_bench: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", ToJsonLine(figures).c_str());
  return 0;
}
