// The zombies' levels of detail, for every kind shipped in Enemies/: a crowd
// of them must stay within what the software rasteriser can draw, so each
// level has a triangle budget for the whole zombie, and the far levels leave
// the shadow map for a blob.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/render/components/lod_group.h"
#include "engine/services/object_pool.h"
#include "game/enemies/enemy_controller.h"
#include "tests/support/enemy_world.h"

namespace {

using testing_support::EnemyWorld;

// Triangles of one whole zombie: near (full detail), middle, far.
constexpr int64_t kBudget[] = {1100, 250, 120};

TEST(ZombieDetail, EveryKindKeepsItsTriangleBudgetAndFarLevelsUseBlobs) {
  EnemyWorld w;
  int kinds = 0;
  for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(ZS_ASSETS_DIR) / "Resources/Enemies")) {
    if (file.path().extension() != ".json") continue;
    // Effects and spawners live here too; only enemies and their variants are spawned.
    std::ifstream in(file.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("\"base\"") == std::string::npos && text.find("\"EnemyController\"") == std::string::npos) continue;
    const std::string name = "Enemies/" + file.path().stem().string();
    eng::Entity* spawned = w.world().Service<eng::ObjectPool>().Spawn(eng::TemplateRef(name), {}, eng::Quat::identity());
    ASSERT_NE(spawned, nullptr) << name;
    const eng::Entity& e = *spawned;
    if (!e.GetComponent<game::EnemyController>()) continue;
    ++kinds;
    // A horde member keeps its body hidden until it is shown.
    const eng::LodGroup* group = e.GetComponentInChildren<eng::LodGroup>(true);
    ASSERT_NE(group, nullptr) << name;
    ASSERT_EQ(group->levels.size(), std::size(kBudget)) << name;
    EXPECT_GT(group->TriangleCount(0), 0) << name;
    for (size_t level = 0; level < std::size(kBudget); ++level)
      EXPECT_LE(group->TriangleCount(static_cast<int>(level)), kBudget[level]) << name << " level " << level;
    EXPECT_EQ(group->levels.front().shadow, eng::LodShadow::Cast) << name;
    EXPECT_EQ(group->levels.back().shadow, eng::LodShadow::Blob) << name;
  }
  EXPECT_GE(kinds, 3);
}

}  // namespace
