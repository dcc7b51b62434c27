// An ability whose blast could never end (its blast look has no particle
// system, or one that loops) or whose ring of objects cannot be laid out is
// refused when its template loads, naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::TempDir;

struct AbilityFile {
  const char* label;
  const char* fields;  // more fields of the HabilityGlobal entry
  const char* effect;  // the components of its "Effect" entity
  const char* error;   // empty: it loads
};

constexpr const char* kStops =
    R"({"type": "ParticleSystem", "main": {"looping": false, "duration": 0.5}})";

const AbilityFile kFiles[] = {
    {"Loads", "", kStops, ""},
    {"EffectWithoutASystem", "", "", "HabilityGlobal.effectParticles: the entity has no ParticleSystem"},
    {"EffectThatLoops", "", R"({"type": "ParticleSystem", "main": {"duration": 0.5}})",
     "HabilityGlobal.effectParticles: its ParticleSystem loops"},
    {"RingWithoutSpacing", R"(, "canSpawn": true, "prefabsPool": ["@Abilities/Objects/FirePost"])",
     kStops, "HabilityGlobal.spawnDistance: must be above 0 when canSpawn is set"},
    {"RingWithoutObjects", R"(, "canSpawn": true, "spawnDistance": 2)", kStops,
     "HabilityGlobal.prefabsPool: is empty, but canSpawn"},
};

class HabilityLoad : public ::testing::TestWithParam<AbilityFile> {};

TEST_P(HabilityLoad, RefusesABlastThatCouldNeverEnd) {
  const AbilityFile& c = GetParam();
  TempDir dir;
  eng::World world;
  world.Service<eng::Resources>().SetRoots(
      {dir.path(), std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
  const std::filesystem::path file = dir.path() / (std::string(c.label) + ".json");
  std::ofstream(file) << R"({"name": "Ability", "components": [{"type": "HabilityGlobal",
      "effectParticles": "Effect", "toScale": "Ring", "reference": "Ring")"
                      << c.fields << R"(}], "children": [{"name": "Ring"},
      {"name": "Effect", "components": [)" << c.effect << "]}]}";
  eng::LogCapture log;
  const auto t = world.Service<eng::Resources>().LoadTemplate(c.label);
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(t) << t.error;
    return;
  }
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error.rfind(file.string() + ": Ability: " + c.error, 0), 0u) << t.error;
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, HabilityLoad, ::testing::ValuesIn(kFiles),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace game
