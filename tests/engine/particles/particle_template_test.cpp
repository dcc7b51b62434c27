/*
 * Builds particle effects from JSON templates and checks that each field reaches the component, or
 * that a faulty field refuses the whole template. Each test writes its files into its own asset
 * directory, which SetUp makes the resource root, and then instantiates a template by its path
 * without extension. The good template is checked field by field and then played for a frame. The
 * faulty ones share one parameterised test that looks for a single error line naming the file and
 * the fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_attractor.h"
#include "engine/particles/particle_system.h"
#include "tests/engine/assets/asset_dir.h"

namespace eng::testing {
namespace {

class ParticleTemplateTest : public ::testing::Test {
 protected:
  // The roots must be set before a template is instantiated, since "@Materials/Coin" is looked up
  // beneath them.
  void SetUp() override {
    world.Service<Resources>().SetRoots({dir.resources()});
    dir.Write("Materials/Coin.json", R"({"shader": "Particle", "color": [1, 0.8, 0]})");
  }
  // Declared before the World, so it is destroyed after it and the files outlast whatever loaded
  // them.
  AssetDir dir;
  World world;
};

TEST_F(ParticleTemplateTest, CoinBurstTemplateConfiguresSystemAndAttractor) {
  // The attractor names its target "Counter", a child that comes later in the same file, so the
  // name can be resolved only once the children exist.
  dir.Write("Fx/CoinBurst.json", R"({
    "name": "CoinBurst",
    "components": [{"type": "ParticleAttractor", "target": "Counter", "speed": 7,
                    "killRadius": 0.1}],
    "children": [
      {"name": "Coins", "components": [{"type": "ParticleSystem",
        "main": {"duration": 0.5, "looping": false, "startLifetime": {"min": 0.8, "max": 1.2},
                 "startSpeed": 3, "startColor": "#ffcc00", "simulationSpace": "World",
                 "maxParticles": 40},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
        "shape": {"shapeType": "Sphere", "radius": 0.25},
        "sizeOverLifetime": {"enabled": true, "size": [[0, 1], [1, 0]]},
        "material": "@Materials/Coin"}]},
      {"name": "Counter", "position": [5, 0, 0]}
    ]
  })");
  Entity* burst = Instantiate(TemplateRef("Fx/CoinBurst"));
  ASSERT_NE(burst, nullptr);
  auto* ps = burst->transform().Find("Coins")->entity().GetComponent<ParticleSystem>();
  auto* attractor = burst->GetComponent<ParticleAttractor>();
  ASSERT_NE(ps, nullptr);
  ASSERT_NE(attractor, nullptr);

  EXPECT_FLOAT_EQ(ps->main.duration, 0.5f);
  EXPECT_FALSE(ps->main.looping);
  EXPECT_FLOAT_EQ(ps->main.startLifetime.min, 0.8f);
  EXPECT_FLOAT_EQ(ps->main.startLifetime.max, 1.2f);
  // A plain number fills both ends of a range, so 3 means from 3 to 3.
  EXPECT_FLOAT_EQ(ps->main.startSpeed.min, 3);
  EXPECT_FLOAT_EQ(ps->main.startSpeed.max, 3);
  EXPECT_FLOAT_EQ(ps->main.startSize.max, 1);  // left at its default
  EXPECT_EQ(ps->main.simulationSpace, SimulationSpace::World);
  EXPECT_EQ(ps->main.maxParticles, 40);
  ASSERT_EQ(ps->emission.bursts.size(), 1u);
  EXPECT_EQ(ps->emission.bursts[0].count, 12);
  EXPECT_EQ(ps->shape.shapeType, ShapeType::Sphere);
  EXPECT_TRUE(ps->sizeOverLifetime.enabled);
  // Keys in the file are time, then value: the last pair [1, 0] makes the size 0 at the end of
  // life.
  EXPECT_FLOAT_EQ(ps->sizeOverLifetime.size.Evaluate(1), 0);
  ASSERT_NE(ps->material, nullptr);
  EXPECT_EQ(ps->material->shader, ShaderKind::Particle);

  // The name in the file has become a reference to this instance's own child.
  EXPECT_EQ(attractor->target.get(), burst->transform().Find("Counter"));
  EXPECT_FLOAT_EQ(attractor->speed, 7);
  EXPECT_TRUE(ps->isPlaying());  // played on awake
  // The burst at time 0 comes with the first frame; with a rate of 0 and a cap of 40 the count is
  // exactly 12.
  world.Tick(1.0f / 60);
  EXPECT_EQ(ps->particleCount(), 12);
}

struct BadCase {
  const char* name;
  const char* component;  // the ParticleSystem entry, without its braces
  const char* fault;      // expected in the one error line
};

// Inherits the World, the roots and the Coin material, so a case fails for its own fault and not
// for a missing setup.
class BadParticleTemplate : public ParticleTemplateTest,
                            public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadParticleTemplate, FailsWithOneErrorNamingTheField) {
  // The case's text follows the type entry, and "}]}" closes the component, the list and the
  // entity. Write returns the path that the error has to mention.
  const std::string file = dir.Write(
      "Fx/Bad.json", std::string(R"({"name": "Bad", "components": [{"type": "ParticleSystem", )") +
                         GetParam().component + "}]}");
  LogCapture log;
  // One bad field yields no entity at all rather than one with defaults in its place.
  EXPECT_EQ(Instantiate(TemplateRef("Fx/Bad")), nullptr);
  // Must be an ASSERT, as the next line reads the first entry.
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  const std::string line = log.lines()[0].text;
  EXPECT_NE(line.find(file), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().fault), std::string::npos) << line;
}

// The faults cover a reversed range, a range with one end missing, a value of the wrong type,
// unknown enum names and a reference to a material that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadParticleTemplate,
    ::testing::Values(
        BadCase{"ReversedRange", R"("main": {"startLifetime": {"min": 2, "max": 1}})",
                "startLifetime: range \"min\" 2.0 is greater than \"max\" 1.0"},
        BadCase{"HalfRange", R"("main": {"startSpeed": {"min": 2}})", "\"max\" is missing"},
        BadCase{"RangeOfText", R"("main": {"startSize": "big"})", "startSize"},
        BadCase{"UnknownSpace", R"("main": {"simulationSpace": "Screen"})", "\"Screen\""},
        BadCase{"UnknownShape", R"("shape": {"shapeType": "Donut"})", "shapeType"},
        BadCase{"MissingMaterial", R"("material": "@Materials/Nope")", "Nope"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace eng::testing
