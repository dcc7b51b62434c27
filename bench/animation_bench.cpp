// The animation module on a crowd: rigs like the shipped humanoid (an
// animator, the humanoid pose, two arm constraints) walking and aiming, as
// 300 zombies and the player would. Reports the cost per rig of one frame of
// AnimationWorld, and the heap allocations per frame, which must be none.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/animation/animation_world.h"
#include "engine/animation/animator.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"

namespace {

void BM_AnimateHumanoidRigs(benchmark::State& state) {
  eng::World world(1);
  world.Service<eng::Resources>().SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources"});
  const int count = static_cast<int>(state.range(0));
  const bool aiming = state.range(1) != 0;
  for (int i = 0; i < count; ++i) {
    eng::Entity* rig = eng::Instantiate(eng::TemplateRef("Rigs/Humanoid"),
                                        {static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2},
                                        eng::Quat::identity());
    if (!rig) {
      state.SkipWithError("Rigs/Humanoid did not load");
      return;
    }
    auto* animator = rig->GetComponent<eng::Animator>();
    // Different speeds so the rigs are not all in step.
    animator->SetFloat("InputY", 0.75f + 0.25f * static_cast<float>(i % 5) / 4);
    animator->SetBool("Shooting", aiming);
    for (const char* ik : {"RightArmIK", "LeftArmIK"})
      rig->transform().Find(ik)->entity().GetComponent<eng::TwoBoneIKConstraint>()->SetWeight(
          aiming ? 1.0f : 0.0f);
  }
  eng::AnimationWorld& animation = eng::AnimationWorld::Of(world);
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);
  const long before = bench::AllocationCount();
  for (auto _ : state) animation.Step(1.0f / 60);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  // Seconds of CPU per rig and frame (shown with an SI prefix: 900n = 900 ns).
  state.counters["per_rig"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                 benchmark::Counter::kIsRate |
                                                     benchmark::Counter::kInvert);
}
// Args: rigs, aiming (two constraints at weight 1) or not (weight 0: skipped).
BENCHMARK(BM_AnimateHumanoidRigs)->Args({300, 1})->Args({300, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
