/*
 * Builds a small entity tree around one ability and lets tests drive it by events and frames. The
 * constructor hangs a body under a player entity, fills in the ability by hand and gives it to a
 * manager on a separate entity. Both component entities stay inactive until their fields are set,
 * and one frame then starts the manager. After that, tests raise events through the shared event
 * manager and read damage back as life lost.
 */
#include "tests/game/abilities/blast_world.h"

#include "engine/core/entity.h"
#include "engine/particles/particle_system.h"
#include "game/core/event_manager.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace testing_support {

static constexpr float kLife = 1000;

BlastWorld::BlastWorld(uint64_t seed) : enemies_(seed) {
  eng::World& w = world();
  game::GameGlobal::Instance().gameProgress->myProgress.currentHability = 0;
  eng::Entity& root = w.CreateEntity("Player");
  body_ = &w.CreateEntity("Body", &root.transform());

  eng::Entity& a = w.CreateEntity("Blast", &body_->transform());
  a.SetActive(false);
  ability_ = &a.AddComponent<game::HabilityGlobal>();
  ability_->toScale = &w.CreateEntity("Ring", &a.transform()).transform();
  eng::Entity& reference = w.CreateEntity("Reference", &a.transform());
  reference.transform().SetLocalScale({2, 1, 1});
  ability_->reference = &reference.transform();
  ability_->normalParticles = &w.CreateEntity("Charge", &a.transform());
  eng::Entity& effect = w.CreateEntity("Effect", &a.transform());
  effect.SetActive(false);
  auto& burst = effect.AddComponent<eng::ParticleSystem>();
  // No loop, 0.2 s of emission and 0.3 s of particle life: the look is over after 0.5 s.
  burst.main.looping = false;
  burst.main.duration = 0.2f;
  burst.main.startLifetime = 0.3f;
  burst.emission.rateOverTime = 0;
  burst.emission.bursts = {{0, 5}};
  ability_->effectParticles = &effect;
  a.SetActive(true);

  eng::Entity& m = w.CreateEntity("HabilityManager", &root.transform());
  m.SetActive(false);
  manager_ = &m.AddComponent<game::HabilityManager>();
  manager_->Habilities = {ability_};
  m.SetActive(true);
  Frames(1);  // the manager subscribes at its start
}

game::EnemyData& BlastWorld::AddEnemy(eng::Vec3 at, bool takesHability) {
  game::EnemyData& d = enemies_.AddEnemy(at, kLife, true);
  if (takesHability) EnemyWorld::Controller(d).canHit.push_back("Hability");
  return d;
}

float BlastWorld::Hits(game::EnemyData& enemy, float damage) {
  // With damage 5, a life of 985 gives 3 hits.
  return (kLife - EnemyWorld::Controller(enemy).life) / damage;
}

void BlastWorld::Raise(const std::string& name) { game::EventManager::instance().InvokeEvent(name); }

bool BlastWorld::UntilExplodeEnd(float limit) {
  // Counting from here keeps an earlier "ExplodeEnd" from ending the wait at once.
  const int before = events().Count("ExplodeEnd");
  for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
    Frames(1);
    if (events().Count("ExplodeEnd") > before) return true;
  }
  return false;
}

}  // namespace testing_support
