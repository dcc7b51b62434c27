// Particles striking colliders: the struck entity is reported once per frame
// to the system's entity, only for the layers asked for, never once it is
// destroyed, and the particle loses its lifetime or stops at the surface.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_layers.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/particles/particle_fixture.h"

namespace eng::testing {
namespace {

// Sits on the same entity as the particle system, where the collision callback arrives. The name
// is stored as its own string, so an entry stays readable after the struck entity is destroyed.
class Struck final : public Component {
  ENG_COMPONENT(Struck)

 public:
  std::vector<std::pair<int, std::string>> hits;  // (frame, struck entity)
  void OnParticleCollision(Entity& other) override {
    hits.emplace_back(world().time().frameCount, other.name());
  }
};

class ParticleCollisionTest : public ::testing::Test {
 protected:
  ParticleCollisionTest() { Restart(); }
  // Gives each table case an empty world with the same seed. References returned by Stream or
  // Target before this call dangle afterwards.
  void Restart() {
    world_.reset();
    world_.emplace(42);
  }
  World& world() { return *world_; }
  void RunFor(float seconds) {
    // Rounding matters because the quotient may land just under a whole number: 0.5 s must give 30
    // frames, where truncation could give 29.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world().Tick(kFrame);
  }

  // A stream along +z at 10 units/s, 30 particles a second, colliding with
  // layer 9; a box 1 unit thick whose near face is at z = 4.5.
  ParticleSystem& Stream(float lifetimeLoss) {
    // The settings and the Struck listener are both in place before construction ends, so the
    // system does not wake half configured.
    world().BeginConstruction();
    Entity& gun = world().CreateEntity("Gun");
    ParticleSystem& ps = gun.AddComponent<ParticleSystem>();
    {
      ParticleSystem& s = ps;
      s.main.startSpeed = 10;
      s.main.startLifetime = 2;
      s.main.startSize = 0.2f;
      s.main.simulationSpace = SimulationSpace::World;
      s.shape.enabled = false;
      s.emission.rateOverTime = 30;
      s.collision.enabled = true;
      // The value is a bit mask, not a layer number: bit 9 is set, so a collider on layer 10 does
      // not match.
      s.collision.collidesWith.value = 1u << 9;
      s.collision.lifetimeLoss = lifetimeLoss;
    }
    gun.AddComponent<Struck>();
    world().EndConstruction();
    return ps;
  }
  Entity& Target(int layer) {
    Entity& e = world().CreateEntity("Target");
    e.SetLayer(layer);
    // Centre 5 minus half of the thickness 1 puts the near face at 4.5, the limit the tests use.
    e.transform().SetPosition({0, 0, 5});
    e.AddComponent<BoxCollider>().size = {3, 3, 1};
    return e;
  }
  std::optional<World> world_;

  // Returns -1 when nothing is alive, so an upper limit passes on an empty system while a check
  // such as "beyond 6" fails.
  static float FurthestZ(const ParticleSystem& ps) {
    float z = -1;
    for (const auto& p : ps.particles()) z = std::max(z, p.position.z);
    return z;
  }
};

TEST_F(ParticleCollisionTest, AStreamReportsWhatItStrikesOnItsLayers) {
  struct Case {
    const char* name;
    int layer;
    float lifetimeLoss;
    bool reported;
    float furthest;  // no live particle beyond this z
  };
  // The limits follow from 10 units/s. The face at 4.5 is reached after 0.45 s, so at 30 a second
  // about 14 particles are in flight if impact kills them. With no lifetime loss nearly all 30
  // born in the second remain, as they live for 2 s. On the other layer they travel about 10
  // units, and 20 is the most a full lifetime allows.
  for (const Case& c : {Case{"dies on impact", 9, 1, true, 4.5f},
                        Case{"stops at the surface", 9, 0, true, 4.5f},
                        Case{"another layer", 10, 1, false, 20}}) {
    SCOPED_TRACE(c.name);
    Restart();
    ParticleSystem& ps = Stream(c.lifetimeLoss);
    Target(c.layer);
    RunFor(1);
    const auto& hits = ps.entity().GetComponent<Struck>()->hits;
    EXPECT_EQ(!hits.empty(), c.reported);
    // Entries are appended as frames advance, so a repeat within one frame would sit next to its
    // twin and comparing neighbours is enough.
    for (size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].second, "Target");
      if (i > 0) {
        EXPECT_NE(hits[i].first, hits[i - 1].first) << "twice in one frame";
      }
    }
    EXPECT_LE(FurthestZ(ps), c.furthest);
    if (!c.reported) {
      EXPECT_GT(FurthestZ(ps), 6);  // flew through
    } else if (c.lifetimeLoss == 1) {
      EXPECT_LT(ps.particleCount(), 15);  // only those still in flight
    } else {
      EXPECT_GT(ps.particleCount(), 25);  // resting against the box
    }
  }
}

TEST_F(ParticleCollisionTest, ADestroyedTargetIsNotReported) {
  ParticleSystem& ps = Stream(1);
  Entity& target = Target(9);
  RunFor(1);
  // This refers to the component's own vector, so it sees later hits too. Finding it filled first
  // proves the box was being struck; clearing it leaves only reports made after the destruction.
  auto& hits = ps.entity().GetComponent<Struck>()->hits;
  ASSERT_FALSE(hits.empty());
  hits.clear();
  world().Destroy(target);
  // A particle just short of 4.5 when the box goes travels 5 more units in this time, to about
  // 9.5, well past the limit of 6.
  RunFor(0.5f);
  EXPECT_TRUE(hits.empty());
  EXPECT_GT(FurthestZ(ps), 6);  // the stream flies on where the box was
}

TEST_F(ParticleCollisionTest, TemplatesNameLayersByNumberOrName) {
  AssetDir dir;
  world().Service<Resources>().SetRoots({dir.resources()});
  dir.Write("Data/Layers.json", R"({"type": "PhysicsLayers", "names": {"9": "Enemy", "10": "Obstacle"}})");
  // The layer table has to be loaded before the templates below, because their "Obstacle" entry is
  // resolved to 10 through it. In GetMask an unknown name adds no bit, whereas in a template it is
  // an error.
  ASSERT_NE(world().Service<Resources>().Load<PhysicsLayers>("Data/Layers"), nullptr);
  EXPECT_EQ(Physics::NameToLayer("Enemy"), 9);
  EXPECT_EQ(Physics::GetMask({"Enemy", "Obstacle", "Nobody"}), (1u << 9) | (1u << 10));
  dir.Write("Fx/Spray.json", R"({"components": [{"type": "ParticleSystem",
    "collision": {"enabled": true, "collidesWith": [9, "Obstacle", 3], "lifetimeLoss": 1}}]})");
  Entity* spray = Instantiate(TemplateRef("Fx/Spray"));
  ASSERT_NE(spray, nullptr);
  const auto* ps = spray->GetComponent<ParticleSystem>();
  EXPECT_TRUE(ps->collision.enabled);
  EXPECT_EQ(ps->collision.collidesWith.value, (1u << 9) | (1u << 10) | (1u << 3));
  EXPECT_FLOAT_EQ(ps->collision.lifetimeLoss, 1);

  struct Bad {
    const char* collidesWith;
    const char* says;
  };
  int n = 0;
  // The three ways to get the list wrong: a name missing from the table, a number just past the
  // last layer, and a bare number without a list.
  for (const Bad& b : {Bad{R"(["Nobody"])", "no layer is named \"Nobody\""},
                       Bad{"[32]", "a layer is a number from 0 to 31"},
                       Bad{"9", "expected a list of layer numbers or names"}}) {
    SCOPED_TRACE(b.collidesWith);
    // A new capture for each case keeps an earlier case's error from satisfying this one's checks.
    LogCapture log;
    const std::string name = "Fx/Bad" + std::to_string(++n);
    dir.Write(name + ".json",
        std::string(R"({"components": [{"type": "ParticleSystem", "collision": {"collidesWith": )") +
            b.collidesWith + "}}]}");
    EXPECT_EQ(Instantiate(TemplateRef(name)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, b.says));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ParticleSystem.collision.collidesWith"));
  }
}

}  // namespace
}  // namespace eng::testing
