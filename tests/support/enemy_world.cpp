/*
 * Sets up a World with the content roots, an enemy registry and an event recorder, then fills it
 * on request. The constructor must finish first, because both ways of adding an enemy hand it to
 * that registry, and adding a player stores it there. Time moves only when Frames ticks the World.
 */
#include "tests/support/enemy_world.h"

#include "engine/assets/resources.h"
#include "engine/services/object_pool.h"

namespace testing_support {

EnemyWorld::EnemyWorld(uint64_t seed) : world_(seed) {
  world_.Service<eng::Resources>().SetRoots(
      {std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
  // The layer names, which nav meshes and templates look up.
  world_.Service<eng::Resources>().LoadDataAsset("Data/Layers");
  // Recording starts before the registry exists, so events raised while it is being added are
  // caught too.
  events_.emplace();
  registry_ = &world_.CreateEntity("EnemyManager").AddComponent<game::EnemyManager>();
}

game::EnemyData& EnemyWorld::AddEnemy(eng::Vec3 at, float maxLife, bool withMovement) {
  eng::Entity& e = world_.CreateEntity("Zombie");
  e.transform().SetPosition(at);
  auto& data = e.AddComponent<game::EnemyData>();
  auto& controller = e.AddComponent<game::EnemyController>();
  if (withMovement) {
    auto& m = e.AddComponent<ProbeMovement>();
    // Record and controller share one probe, so calls through either land in the same counters.
    data.data.movement = &m;
    controller.movement = &m;
  }
  controller.MaxLife = controller.life = maxLife;
  controller.canHit = {"Bullet"};
  registry_->AddEnemy(e);
  return data;
}

eng::Entity& EnemyWorld::SpawnEnemy(const std::string& templateName, eng::Vec3 at) {
  eng::Entity* e =
      world_.Service<eng::ObjectPool>().Spawn(eng::TemplateRef(templateName), at, eng::Quat::identity());
  registry_->AddEnemy(*e);
  return *e;
}

game::Player& EnemyWorld::AddPlayer(eng::Vec3 at, bool invencible) {
  eng::Entity& root = world_.CreateEntity("Player");
  eng::Entity& body = world_.CreateEntity("Body", &root.transform());
  body.transform().SetPosition(at);
  auto& p = root.AddComponent<game::Player>();
  // Only the body was moved to `at`; the root stays where it was created.
  p.playerRotation = &body.transform();
  p.invencible = invencible;
  registry_->player = &p;
  return p;
}

ProbeMovement* EnemyWorld::Movement(game::EnemyData& d) {
  // Null when the enemy has no movement or one of another type.
  return dynamic_cast<ProbeMovement*>(d.data.movement.get());
}

void EnemyWorld::AddResourceRoot(const std::filesystem::path& root) {
  eng::Resources& res = world_.Service<eng::Resources>();
  std::vector<std::filesystem::path> roots = res.roots();
  // SetRoots takes the whole list, so the present roots are kept behind the new one.
  roots.insert(roots.begin(), root);
  res.SetRoots(roots);
}

void EnemyWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) world_.Tick(kFrame);
}

}  // namespace testing_support
