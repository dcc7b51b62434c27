// A template file and a scene file, read through the real reader with every
// component of the game registered and the game's content as the resource
// roots, so names of templates, data assets and materials resolve as they do
// in a run. Errors are expected; a crash, a hang or a sanitizer report is not.
//
// Property: a file that fails says why, naming the file.
#include <cstdint>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/assets/template_reader.h"
#include "engine/core/world_api.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

eng::World& FuzzWorld() {
  static eng::World* world = [] {
    auto* w = new eng::World(1);  // lives until the process ends, like a run's
    eng::Resources& r = w->Service<eng::Resources>();
    r.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
    r.SetScenesDir(std::filesystem::path(ZS_ASSETS_DIR) / "Scenes");
    return w;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  eng::Resources& resources = FuzzWorld().Service<eng::Resources>();
  const std::filesystem::path file = fuzz::ScratchDir() / "Fuzzed.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  for (bool scene : {false, true}) {
    auto read = eng::ReadTemplateFile(resources, "Fuzzed", file, scene);
    if (read) continue;
    FUZZ_CHECK(read.error.find("Fuzzed") != std::string::npos);
    eng::Log::Info(read.error);  // seen with ZS_FUZZ_LOG=1
  }
  return 0;
}
