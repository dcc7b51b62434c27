/*
 * Searches a transform tree level by level for an exact name.
 */
#include "game/player/bone_lookup.h"

#include <vector>

#include "engine/core/entity.h"

namespace game::bones {

eng::Transform* FindBreadthFirst(std::string_view n, eng::Transform* b) {
  if (!b) return nullptr;
  std::vector<eng::Transform*> queue{b};
  // Goes by index because the insert below may reallocate the vector.
  for (size_t i = 0; i < queue.size(); ++i) {
    eng::Transform* t = queue[i];
    if (t->entity().name() == n) return t;
    queue.insert(queue.end(), t->children().begin(), t->children().end());
  }
  return nullptr;
}

}  // namespace game::bones
