/*
 * Tests whether a horde can stand at a point and, if so, fills a disc around it with pooled
 * enemies in a single call. Move places this entity and asks its agent for a path; on success it
 * calls Generate, which reads the centre back from the transform. Each member's spot comes from
 * RandomCircle, which checks it against the spots in `useds`, so that list must start empty for
 * every horde. Awake has to run before Move, since it finds and sizes the agent.
 */
#include "game/enemies/generate_horde.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/math/number_format.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_path.h"
#include "engine/services/object_pool.h"
#include "game/enemies/disc_scatter.h"
#include "game/levels/difficulty.h"

namespace game {

void GenerateHorde::Awake() {
  if (!nav) nav = GetComponent<eng::NavMeshAgent>();
  if (eng::NavMeshAgent* agent = nav.get()) agent->SetRadius(DiscRadius());
  useds.reserve(static_cast<size_t>(numOfEnemies));
}

// The disc has the area of `numOfEnemies` circles of radius `radious`: 0.3 and 10 give sqrt(0.09 *
// 10), about 0.95 units.
float GenerateHorde::DiscRadius() const { return std::sqrt(radious * radious * static_cast<float>(numOfEnemies)); }

bool GenerateHorde::Move(eng::Vec3 pos) {
  eng::NavMeshAgent* agent = nav.get();
  if (!agent) {
    eng::Log::Error("GenerateHorde " + transform().Path() + " has no NavMeshAgent; no horde is spawned");
    return false;
  }
  transform().SetPosition(pos);
  agent->SetEnabled(true);
  eng::NavMeshPath path;
  // The path leads to the very spot the entity was just moved to, so the answer tells whether that
  // spot is usable. A partial path counts as a refusal. The transform stays at `pos` either way.
  const bool found = agent->CalculatePath(pos, path);
  agent->SetEnabled(false);
  if (!found || path.status != eng::NavMeshPathStatus::PathComplete) return false;
  generating = true;
  Generate();
  return true;
}

void GenerateHorde::Generate() {
  useds.clear();
  // The level's horde size, on a disc that keeps the members as far apart.
  const DifficultyScale scale = CurrentDifficulty(world());
  const int32_t members = ScaledCount(numOfEnemies, scale.hordeSize);
  // The area grows with the count, so the crowding stays the same: 15 members at 0.3 apart get a
  // disc of about 1.16 instead of 0.95.
  const float disc = members == numOfEnemies ? DiscRadius()
                                             : std::sqrt(radious * radious * static_cast<float>(members));
  useds.reserve(static_cast<size_t>(members));
  const eng::Vec3 centre = transform().position();
  eng::ObjectPool& pool = world().Service<eng::ObjectPool>();
  const eng::Quat facing = eng::Quat::AngleAxis(180, eng::Vec3::up());
  for (int32_t i = 0; i < members; ++i) {
    // The spot is drawn and recorded before the spawn, so a member the pool fails to deliver still
    // keeps its place from the others.
    const eng::Vec3 p = RandomCircle(centre, disc);
    if (prefab.empty()) continue;
    if (eng::Entity* e = pool.Spawn(prefab, p, facing)) ApplyDifficulty(*e, scale);
  }
  generating = false;
}

eng::Vec3 GenerateHorde::RandomCircle(eng::Vec3 center, float radius) {
  eng::Vec3 p;
  if (!DiscScatter::RandomCircle(world().random(), center, radius, radious, useds, p))
    eng::Log::Error("GenerateHorde " + transform().Path() + ": member " + std::to_string(useds.size()) +
                    " found no spot " + eng::FormatFloat(radious) + " from the others within " +
                    eng::FormatFloat(radius) + " in " + std::to_string(DiscScatter::kTries) +
                    " tries; it stands at the roomiest");
  return p;
}

bool GenerateHorde::CheckPosition(eng::Vec3 pos) const { return DiscScatter::CheckPosition(useds, pos, radious); }

void GenerateHorde::Reflect(eng::Fields<GenerateHorde>& f) {
  f.Field("radious", &GenerateHorde::radious)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("prefab", &GenerateHorde::prefab)
      .Required()
      .Field("nav", &GenerateHorde::nav);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::GenerateHorde)
