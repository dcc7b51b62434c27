// Reading world poses: position() and localToWorldMatrix() of the leaves of
// 1,000 chains of transforms, at depth 1 (the leaf is a root), 3 and 8.
//
// Unmoved, a read should cost the same at any depth. With every chain's root
// moved each iteration, each read has to bring the chain up to date, so that
// case still grows with depth; it shows what a moving hierarchy costs.
// Moving a root with a large subtree several times a frame is measured too.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world_api.h"

namespace {

constexpr int kChains = 1000;

struct Chains {
  eng::World world;
  std::vector<eng::Transform*> roots;
  std::vector<eng::Transform*> leaves;

  explicit Chains(int depth) {
    for (int i = 0; i < kChains; ++i) {
      eng::Entity& root = world.CreateEntity("Root");
      root.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
      root.transform().SetLocalEulerAngles({0, static_cast<float>(i % 360), 0});
      eng::Transform* at = &root.transform();
      for (int d = 1; d < depth; ++d) {
        eng::Entity& child = world.CreateEntity("Part", at);
        child.transform().SetLocalPosition({0, 0.5f, 0.25f});
        child.transform().SetLocalEulerAngles({10, 0, 0});
        child.transform().SetLocalScale({1.1f, 1.1f, 1.1f});
        at = &child.transform();
      }
      roots.push_back(&root.transform());
      leaves.push_back(at);
    }
  }
};

// range(0): depth of the leaves; range(1): 1 when every root moves each iteration.
void BM_TransformRead(benchmark::State& state) {
  Chains chains(static_cast<int>(state.range(0)));
  const bool moving = state.range(1) != 0;
  float t = 0;
  for (auto _ : state) {
    if (moving) {
      t += 1.0f / 60;
      for (eng::Transform* root : chains.roots) {
        eng::Vec3 p = root->localPosition();
        p.y = t;
        root->SetLocalPosition(p);
      }
    }
    for (const eng::Transform* leaf : chains.leaves) {
      eng::Vec3 p = leaf->position();
      eng::Mat4 m = leaf->localToWorldMatrix();
      benchmark::DoNotOptimize(p);
      benchmark::DoNotOptimize(m);
    }
  }
  state.SetItemsProcessed(state.iterations() * kChains);
  state.counters["per_leaf"] = benchmark::Counter(static_cast<double>(state.iterations()) * kChains,
                                                  benchmark::Counter::kIsRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_TransformRead)
    ->ArgNames({"depth", "moving"})
    ->ArgsProduct({{1, 3, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// One root carrying 4,000 descendants (1,000 children with three below
// each), moved range(0) times per frame, then every leaf read once. Moves
// after the first find the subtree stale already and stop at the root, so ten
// moves cost about what one does.
void BM_TransformMoveRoot(benchmark::State& state) {
  eng::World world;
  eng::Transform& root = world.CreateEntity("Root").transform();
  std::vector<eng::Transform*> leaves;
  for (int i = 0; i < 1000; ++i) {
    eng::Transform& child = world.CreateEntity("Child", &root).transform();
    child.SetLocalPosition({static_cast<float>(i), 0, 0});
    for (int j = 0; j < 3; ++j) {
      eng::Transform& leaf = world.CreateEntity("Leaf", &child).transform();
      leaf.SetLocalPosition({0, static_cast<float>(j), 0});
      leaves.push_back(&leaf);
    }
  }
  const int moves = static_cast<int>(state.range(0));
  float t = 0;
  for (auto _ : state) {
    for (int m = 0; m < moves; ++m) {
      t += 0.001f;
      root.SetLocalPosition({t, 0, 0});
    }
    for (const eng::Transform* leaf : leaves) {
      eng::Mat4 m = leaf->localToWorldMatrix();
      benchmark::DoNotOptimize(m);
    }
  }
}
BENCHMARK(BM_TransformMoveRoot)->ArgName("moves")->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
