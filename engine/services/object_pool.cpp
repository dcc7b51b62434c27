#include "engine/services/object_pool.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/world_api.h"

namespace eng {

ObjectPool::Key ObjectPool::KeyOf(const Entity& e) {
  const ObjectId id = e.id();
  return {id.world, id.index, id.generation};
}

Entity* ObjectPool::Make(const TemplateRef& ref, bool active, const Vec3* position,
                         const Quat* rotation, Transform* parent) {
  World* world = World::Current();
  if (!world || ref.empty()) return nullptr;
  LoadResult<const Template> t = world->Service<Resources>().LoadTemplate(ref.name());
  if (!t) return nullptr;
  // An outer construction holds the callbacks back, so a copy made inactive
  // never wakes before its first spawn.
  world->BeginConstruction();
  std::vector<Entity*> roots = InstantiateTemplate(*t, parent, true, position, rotation);
  Entity* e = roots.empty() ? nullptr : roots.front();
  if (e && !active) e->SetActive(false);
  world->EndConstruction();
  if (!e) return nullptr;
  if (!parent) world->DontDestroyOnLoad(*e);
  owners_[KeyOf(*e)] = ref.name();
  if (owners_.size() >= pruneAt_) PruneOwners();
  return e;
}

void ObjectPool::PruneOwners() {
  // Copies destroyed elsewhere leave their entry behind; drop those now and
  // then, so the map follows the live copies (amortised: the threshold doubles
  // with what stays).
  std::erase_if(owners_, [](const auto& entry) {
    const auto& [world, index, generation] = entry.first;
    return ResolveObject(ObjectId{world, index, generation}) == nullptr;
  });
  pruneAt_ = std::max<size_t>(64, owners_.size() * 2);
}

void ObjectPool::Preload(const TemplateRef& ref, int count) {
  for (int i = 0; i < count; ++i) {
    Entity* e = Make(ref, false, nullptr, nullptr, nullptr);
    if (!e) return;  // the broken template was logged once; no point retrying
    inactive_[ref.name()].push_back(Ref<Entity>(e));
  }
}

Entity* ObjectPool::Spawn(const TemplateRef& ref, Vec3 position, Quat rotation,
                          Transform* parent) {
  auto pool = inactive_.find(ref.name());
  while (pool != inactive_.end() && !pool->second.empty()) {
    Entity* e = pool->second.back().get();
    pool->second.pop_back();
    if (!e || e->destroyRequested()) continue;  // destroyed by someone else meanwhile
    e->transform().SetParent(parent, true);
    e->transform().SetPosition(position);
    e->transform().SetRotation(rotation);
    e->SetActive(true);
    return e;
  }
  return Make(ref, true, &position, &rotation, parent);
}

void ObjectPool::Despawn(Entity& entity) {
  auto owner = owners_.find(KeyOf(entity));
  if (owner == owners_.end()) {
    entity.world().Destroy(entity);
    return;
  }
  std::vector<Ref<Entity>>& list = inactive_[owner->second];
  const Ref<Entity> ref(&entity);
  if (std::find(list.begin(), list.end(), ref) != list.end()) return;
  entity.SetActive(false);
  // Back to the top level, so the copy outlives whatever it was spawned under.
  if (entity.transform().parent()) {
    entity.transform().SetParent(nullptr, true);
    entity.world().DontDestroyOnLoad(entity);
  }
  list.push_back(ref);
}

int ObjectPool::CountInactive(const TemplateRef& ref) const {
  auto pool = inactive_.find(ref.name());
  if (pool == inactive_.end()) return 0;
  int n = 0;
  for (const Ref<Entity>& e : pool->second)
    if (e && !e->destroyRequested()) ++n;
  return n;
}

bool ObjectPool::IsPooled(const Entity& entity) const { return owners_.count(KeyOf(entity)) > 0; }

}  // namespace eng
