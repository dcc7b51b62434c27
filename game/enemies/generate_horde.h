#pragma once
// GenerateHorde: the boss's horde spawner. Moved to a point, it first asks
// its own path-finding agent (sized to the whole horde) whether it can stand
// there; if so it scatters `numOfEnemies` members from the object pool over a
// disc around the point, at least `radious` apart. Each member then warns
// before it appears (HordeBehaviour). The agent is enabled only for the test.
#include <cstdint>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace eng {
class NavMeshAgent;
}

namespace game {

class EnemyMovement;

class GenerateHorde final : public eng::Component {
  ENG_COMPONENT(GenerateHorde)

 public:
  static constexpr int32_t kNumOfEnemies = 10;

  float radious = 0.3f;                    // least distance between two members, units
  int32_t numOfEnemies = kNumOfEnemies;    // fixed
  eng::TemplateRef prefab;                 // the member
  std::vector<eng::Vec3> useds;            // member positions of the current horde
  std::vector<eng::Ref<EnemyMovement>> enemies;  // not used
  eng::Ref<eng::NavMeshAgent> nav;         // the agent on this entity
  bool generating = false;

  // Spawns a horde at `pos` if an agent can stand there; false otherwise.
  bool Move(eng::Vec3 pos);
  void Generate();
  // A point of the disc at least `radious` from the members placed so far,
  // added to `useds`; drawn at most DiscScatter::kTries times, then the
  // roomiest try is taken and one error line says so.
  eng::Vec3 RandomCircle(eng::Vec3 center, float radius);
  bool CheckPosition(eng::Vec3 pos) const;
  // The disc a horde covers: sqrt(radious^2 * numOfEnemies).
  float DiscRadius() const;

  void Awake() override;

  static void Reflect(eng::Fields<GenerateHorde>& f);
};

}  // namespace game
