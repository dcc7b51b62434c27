// The shipped character's six abilities, each fired at full size among a few
// zombies: each one's blast look plays, it puts its states and damage on the
// zombies it reaches, leaves its objects and ends with "ExplodeEnd".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/screen.h"
#include "game/abilities/hability_global.h"
#include "game/abilities/hability_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/core/event_manager.h"
#include "game/core/game_global.h"
#include "game/core/global_variables.h"
#include "game/progress/game_progress.h"
#include "tests/support/enemy_world.h"

namespace game {
namespace {

using testing_support::EnemyWorld;

void Raise(const char* name) { EventManager::instance().InvokeEvent(name); }

TEST(ShippedHabilities, EachOfTheSixGoesOffAmongZombies) {
  EnemyWorld w;
  w.world().Service<eng::Screen>().SetSize(540, 960);
  DTOGameProgress& progress = GameGlobal::Instance().gameProgress->myProgress;
  eng::Entity* character =
      eng::Instantiate(eng::TemplateRef("Players/Character0"), {}, eng::Quat::identity());
  ASSERT_NE(character, nullptr);
  auto* manager = character->GetComponentInChildren<HabilityManager>(true);
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->Habilities.size(), static_cast<size_t>(GlobalVariables::kHabilitesNum));
  w.Frames(1);
  // The damage check further down measures each zombie's distance from the world origin, so the
  // player has to stand there before anything explodes.
  EventManager::instance().InvokeEvent("RelocatePlayer", R"({"x":0.0,"y":0.0,"z":0.0})");
  w.Frames(2);
  Raise("InitStage");

  std::vector<EnemyData*> previous;
  for (int index = 0; index < GlobalVariables::kHabilitesNum; ++index) {
    // The index has to be stored before UpdateHability is raised, because the event carries no
    // argument and the manager's choice is expected to match the stored index.
    progress.currentHability = index;
    Raise("UpdateHability");
    auto* a = dynamic_cast<HabilityGlobal*>(manager->Current());
    ASSERT_NE(a, nullptr) << index;
    SCOPED_TRACE(a->entity().name());
    // Selecting one ability must also switch the other entities off, including the one used in the
    // previous round.
    for (int k = 0; k < GlobalVariables::kHabilitesNum; ++k)
      EXPECT_EQ(manager->Habilities[static_cast<size_t>(k)]->entity().activeSelf(), k == index);
    auto* charge = a->normalParticles->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(charge, nullptr);
    w.Frames(2);
    EXPECT_TRUE(charge->isPlaying());

    // The zombies of the ability before walk off, out of reach.
    for (EnemyData* d : previous) d->transform().SetPosition({500, 0, 500});
    previous.clear();
    for (int k = 0; k < 4; ++k) {
      // Radii alternate 1.5, 3.5, 1.5, 3.5 and the angles are 0.7, 2.3, 3.9 and 5.5 radians, about
      // 92 degrees apart. That puts one zombie in each quarter around the player, on two
      // distances.
      const float r = k % 2 ? 3.5f : 1.5f, ang = 0.7f + 1.6f * static_cast<float>(k);
      eng::Entity& z = w.SpawnEnemy("Enemies/Walker", {r * std::sin(ang), 0, r * std::cos(ang)});
      // Enough life to live through every hit, so the states stay to be seen.
      auto* c = z.GetComponent<EnemyController>();
      // Both values start equal, so any later life below MaxLife can only be damage taken.
      c->MaxLife = c->life = 1000;
      previous.push_back(z.GetComponent<EnemyData>());
    }
    w.Frames(1);

    Raise("ExplodeAlive");
    w.Frames(6);
    EXPECT_FLOAT_EQ(a->currentScale, a->MaxSize);
    auto* effect = a->effectParticles->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_GT(effect->particleCount(), 0) << "the blast look plays";
    w.Frames(30);  // past the wave
    for (EnemyData* d : previous) {
      // The states are expected on all four zombies, near and far alike; only damage depends on
      // the reach worked out below.
      EXPECT_EQ(d->data.freeze, a->canFreeze);
      EXPECT_EQ(d->data.stun, a->canStun);
      EXPECT_EQ(d->data.paralyzed, a->canParalyze);
    }
    const float reach = a->damageRadius * a->radius;
    for (EnemyData* d : previous) {
      const EnemyController& c = *d->controller();
      // The position is read now, 36 frames after the explosion was raised, and not taken from the
      // spawn point. A zombie exactly on the edge counts as inside.
      const bool inside = d->transform().position().magnitude() <= reach;
      EXPECT_EQ(c.life < c.MaxLife, a->canDamage && inside);
    }
    // The count so far is the baseline, since earlier abilities have already added their own ends.
    // The limit of 300 frames makes a missing end fail the test instead of hanging it.
    const int ends = w.events().Count("ExplodeEnd");
    for (int f = 0; f < 300 && w.events().Count("ExplodeEnd") == ends; ++f) w.Frames(1);
    EXPECT_EQ(w.events().Count("ExplodeEnd"), ends + 1);
    // The emptiness test comes first because back() on an empty vector is undefined. An ability
    // that cannot spawn may have no prefabs or a last prefab without objects.
    EXPECT_EQ(!a->prefabs.empty() && !a->prefabs.back().objects.empty(), a->canSpawn);
  }
}

}  // namespace
}  // namespace game
