// The cost of copying a template: one character of the shipped content,
// made and destroyed again. A skin variant ("Players/Character3", built on
// "Players/CharacterBase") is resolved into the same compiled form as a plain
// template when it is loaded, so copying it should cost what copying its base
// costs: the only extra work is the overridden fields' setters.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/world_api.h"

namespace {

void BM_InstantiateCharacter(benchmark::State& state, const char* name) {
  eng::World world;
  world.Service<eng::Resources>().SetRoots(
      {std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
  const eng::TemplateRef ref(name);
  if (!ref.Get()) {
    state.SkipWithError("the template does not load");
    return;
  }
  for (auto _ : state) {
    eng::Entity* e = ref.Instantiate(eng::Vec3{}, eng::Quat::identity());
    benchmark::DoNotOptimize(e);
    world.Destroy(*e);
    world.FlushDestroyed();
  }
}
BENCHMARK_CAPTURE(BM_InstantiateCharacter, Base, "Players/CharacterBase");
BENCHMARK_CAPTURE(BM_InstantiateCharacter, Variant, "Players/Character3");

}  // namespace
