#pragma once
// ObjectPool: a World service that keeps copies of templates for reuse, so
// enemies and projectiles are not rebuilt every time. It owns the list of
// inactive copies per template and remembers which entities it made. Its
// copies live in the persistent scene (they survive scene loads) and are
// named like any instance ("Zombie(Clone)"). A spawned copy gets its enable
// callbacks as if new (creation only the first time); a despawned one its
// disable callbacks, and it keeps its last field values.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/template_ref.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

class Entity;
class Transform;

class ObjectPool {
 public:
  // Makes `count` inactive copies; their creation callbacks wait for the
  // first Spawn that takes them.
  void Preload(const TemplateRef& ref, int count);
  // Takes an inactive copy (or makes one), puts it at the world pose under
  // `parent`, and activates it. Null when the template is missing or broken.
  Entity* Spawn(const TemplateRef& ref, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Deactivates a copy made here and returns it to its pool; any other entity
  // is destroyed. Despawning an inactive pooled copy again does nothing.
  void Despawn(Entity& entity);
  int CountInactive(const TemplateRef& ref) const;
  // Copies made here that the pool still keeps track of (diagnostics).
  size_t trackedCopies() const { return owners_.size(); }
  bool IsPooled(const Entity& entity) const;

 private:
  using Key = std::tuple<uint32_t, uint32_t, uint32_t>;
  static Key KeyOf(const Entity& e);
  Entity* Make(const TemplateRef& ref, bool active, const Vec3* position, const Quat* rotation,
               Transform* parent);

  std::map<std::string, std::vector<Ref<Entity>>, std::less<>> inactive_;
  std::map<Key, std::string> owners_;  // every live copy made here → its template
  size_t pruneAt_ = 64;                // owners_ size that triggers dropping dead copies
  void PruneOwners();
};

}  // namespace eng
