/*
 * Keeps the entities, components and scenes of a running game and gives each object a generational
 * id that stops resolving once the object is gone. Creating an entity fills a slot, attaches its
 * Transform and lets components wake; an enabled component then waits in pendingStart or sits in
 * the phase lists until it is disabled. Destroy only marks and queues, and FlushDestroyed later
 * runs the callbacks and frees the memory. Asynchronous scene loads and unloads are queued too,
 * until ProcessSceneOps. Callbacks may create or destroy objects along the way, so many loops run
 * over moved-out queues, ids or indices.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/log.h"
#include "engine/platform/input.h"

namespace eng {
namespace {

World* gCurrent = nullptr;
// Ids carry the serial of their World, so an id kept from an earlier World fails to resolve in a
// later one even if its index and generation match.
uint32_t gNextSerial = 1;

}  // namespace

Object* ResolveObject(ObjectId id) { return gCurrent ? gCurrent->Resolve(id) : nullptr; }

World* World::Current() { return gCurrent; }

World::World(uint64_t seed)
    : serial_(gNextSerial++),
      state_(std::make_unique<State>()),
      random_(seed),
      input_(std::make_unique<Input>()),
      scheduler_(std::make_unique<Scheduler>()) {
  assert(!gCurrent && "only one World may be alive at a time");
  gCurrent = this;
  slots_.push_back({});  // index 0 is never handed out
  persistent_ = &CreateScene("DontDestroyOnLoad");
  activeScene_ = &CreateScene("Main");
}

// Only roots are passed to Destroy, which takes their subtrees along. It just marks and queues, so
// the entity list does not change under the loop.
World::~World() {
  // Everything still alive gets its disable and destroy callbacks, so
  // components can withdraw from services and singletons before those end.
  for (auto& e : state_->entities)
    if (e && !e->transform().parent()) Destroy(*e);
  // Needs the scheduler and the services still in place: it stops sequences, cancels calls and
  // runs OnDisable and OnDestroy.
  FlushDestroyed();
  scheduler_->Clear();
  // Hooks go before the services, as their functions may refer to one. The services then end from
  // the back, so the earlier entries still exist while a later one is destroyed.
  state_->hooks.clear();
  while (!services_.empty()) services_.pop_back();
  // Comes last so that Refs still resolve in the callbacks and service destructors run above.
  gCurrent = nullptr;
}

Object* World::Resolve(ObjectId id) const {
  if (id.world != serial_ || id.index == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  // A slot reused since the id was made has a higher generation: an id with generation 3 gives
  // null once the slot has moved on to 4.
  return s.generation == id.generation ? s.object : nullptr;
}

void World::Register(Object& object) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = &object;
  object.world_ = this;
  object.id_ = {serial_, index, slots_[index].generation};
}

void World::Unregister(Object& object) {
  Slot& s = slots_[object.id_.index];
  s.object = nullptr;
  // Makes the outstanding ids of this object stale at once, before the slot can be handed out
  // again. On wraparound the generation skips 0.
  if (++s.generation == 0) s.generation = 1;
  freeSlots_.push_back(object.id_.index);
}

// ---------------------------------------------------------------------------
// Entities

Entity& World::CreateEntity(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<Entity>(new Entity());
  Entity& e = *owned;
  Register(e);
  e.name_ = std::move(name);
  e.scene_ = parent ? parent->entity().scene() : activeScene_;
  // Index of the owning pointer in entities, which lets DestroyNow release the entity without a
  // search. Compaction in FlushDestroyed must keep it current.
  e.storage_ = state_->entities.size();
  state_->entities.push_back(std::move(owned));
  ++liveEntities_;
  auto t = std::unique_ptr<Transform>(new Transform());
  Transform& tr = *t;
  e.transform_ = &tr;
  // Set before the Transform is attached, because ComponentAttached reads it to decide whether a
  // component wakes now.
  e.activeInHierarchy_ = parent ? parent->entity().activeInHierarchy() : true;
  e.Attach(std::move(t), 0);
  if (parent) {
    // A new transform starts with its stale flags set, so it can be linked directly without
    // marking anything dirty.
    tr.parent_ = parent;
    parent->children_.push_back(&tr);
  }
  return e;
}

void World::ComponentAttached(Component& c) {
  Register(c);
  if (!c.entity_->activeInHierarchy_) return;  // wakes when first activated
  // While something is under construction, Awake waits for EndConstruction, so components do not
  // wake among half-built neighbours.
  if (state_->constructionDepth > 0) {
    state_->pendingAwake.push_back(&c);
    return;
  }
  // Set before the call, so that an activation from inside Awake does not run Awake a second time.
  c.awoken_ = true;
  c.Awake();
  // Checked again after Awake, which may have disabled the component, deactivated its entity or
  // requested destruction.
  if (c.enabled_ && c.entity_->activeInHierarchy_ && !c.destroyRequested_) EnableComponent(c);
}

void World::BeginConstruction() { ++state_->constructionDepth; }

void World::EndConstruction() {
  // Constructions nest and only the outermost end wakes anything: at depth 2 the inner call drops
  // it to 1 and returns. A call at depth 0 does nothing.
  if (state_->constructionDepth == 0 || --state_->constructionDepth > 0) return;
  // Held as ids rather than pointers, since one component's Awake may lead to another being
  // destroyed before its turn.
  std::vector<ObjectId> pending;
  pending.reserve(state_->pendingAwake.size());
  for (Component* c : state_->pendingAwake) pending.push_back(c->id());
  state_->pendingAwake.clear();
  for (ObjectId id : pending) {
    auto* c = static_cast<Component*>(Resolve(id));
    // An entry may have woken already through another path, or be queued twice. One on an inactive
    // entity is dropped here and wakes in Activate.
    if (!c || c->awoken_ || c->destroyRequested_ || !c->entity_->activeInHierarchy_) continue;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && c->entity_->activeInHierarchy_ && !c->destroyRequested_) EnableComponent(*c);
  }
}

void World::Activate(Entity& e) {
  // Indexed because Awake or OnEnable may add components and grow the vector. The reference is to
  // the component itself, so growth does not move it.
  for (size_t i = 0; i < e.components_.size(); ++i) {
    Component& c = *e.components_[i];
    if (c.destroyRequested_) continue;
    if (!c.awoken_) {
      if (state_->constructionDepth > 0) {
        state_->pendingAwake.push_back(&c);
        continue;
      }
      c.awoken_ = true;
      c.Awake();
    }
    if (c.enabled_ && e.activeInHierarchy_) EnableComponent(c);
  }
}

void World::Deactivate(Entity& e) {
  for (size_t i = 0; i < e.components_.size(); ++i) {
    Component& c = *e.components_[i];
    // Only sequences stop on deactivation; scheduled calls stay pending until the component is
    // destroyed.
    scheduler_->StopAllOf(c.id());
    DisableComponent(c);
  }
}

void World::EnableComponent(Component& c) {
  if (c.onEnableCalled_) return;
  // The flag pairs each OnEnable with one OnDisable. Flag and listing are settled before the
  // callback, so a component that disables itself inside OnEnable is unlisted correctly.
  c.onEnableCalled_ = true;
  List(c);
  c.OnEnable();
}

void World::DisableComponent(Component& c) {
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  Unlist(c);
  c.OnDisable();
}

void World::List(Component& c) {
  // A component that has not started joins no phase list yet, so it gets no updates before its
  // start.
  if (!c.started_) {
    state_->pendingStart.push_back(&c);
    return;
  }
  // The slot is the component's index in that list, negative when it is not listed. Adding a
  // listed component again therefore changes nothing.
  auto add = [&](PhaseList& list, int32_t Component::*slot, uint32_t bit) {
    if (!(c.phases_ & bit) || c.*slot >= 0) return;
    c.*slot = static_cast<int32_t>(list.size());
    list.push_back(&c);
  };
  add(state_->updateList, &Component::updateSlot_, kPhaseUpdate);
  add(state_->lateList, &Component::lateSlot_, kPhaseLateUpdate);
  add(state_->fixedList, &Component::fixedSlot_, kPhaseFixedUpdate);
}

void World::Unlist(Component& c) {
  std::erase(state_->pendingStart, &c);
  auto remove = [&](PhaseList& list, int32_t Component::*slot) {
    if (c.*slot < 0) return;
    list[static_cast<size_t>(c.*slot)] = nullptr;
    c.*slot = -1;
    // Compacting now would shift entries under the running loop, so during iteration the null
    // stays and only the holes flag records it.
    if (state_->iterating)
      state_->holes = true;
    else
      CompactPhase(list, slot);
  };
  remove(state_->updateList, &Component::updateSlot_);
  remove(state_->lateList, &Component::lateSlot_);
  remove(state_->fixedList, &Component::fixedSlot_);
}

// Closes the gaps in order and rewrites the moved slots: [A, null, C] becomes [A, C], and C's slot
// goes from 2 to 1.
void World::CompactPhase(PhaseList& list, int32_t Component::*slot) {
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    list[out] = list[i];
    list[out]->*slot = static_cast<int32_t>(out);
    ++out;
  }
  list.resize(out);
}

void World::Destroy(Entity& entity) {
  if (entity.destroyRequested_) return;
  std::vector<Entity*> subtree;
  CollectSubtree(entity, subtree);
  // The whole subtree is marked at once but only its root is queued, so a later Destroy on a child
  // returns early and the child is not destroyed twice.
  for (Entity* e : subtree) {
    e->destroyRequested_ = true;
    for (auto& c : e->components_) c->destroyRequested_ = true;
  }
  state_->destroyQueue.push_back(&entity);
}

void World::Destroy(Component& component) {
  // The Transform cannot be removed by itself, since the entity and its hierarchy links depend on
  // it; such a request is ignored.
  if (component.destroyRequested_ || &component == component.entity_->transform_) return;
  component.destroyRequested_ = true;
  state_->componentDestroyQueue.push_back(&component);
}

// Lists a parent before its children; DestroyNow walks the result backwards to free children
// first.
void World::CollectSubtree(Entity& e, std::vector<Entity*>& out) const {
  out.push_back(&e);
  for (Transform* child : e.transform_->children_) CollectSubtree(child->entity(), out);
}

void World::FlushDestroyed() {
  // Destroy callbacks may destroy more; loop until nothing is left.
  while (!state_->destroyQueue.empty() || !state_->componentDestroyQueue.empty()) {
    // Moved out so that callbacks can queue more while this batch runs; those wait for the next
    // round of the loop.
    std::vector<Component*> comps = std::move(state_->componentDestroyQueue);
    state_->componentDestroyQueue.clear();
    // A component whose entity is marked too is left to DestroyNow, which handles it along with
    // the entity.
    for (Component* c : comps)
      if (!c->entity_->destroyRequested_) DestroyComponentNow(*c);
    std::vector<Entity*> roots = std::move(state_->destroyQueue);
    state_->destroyQueue.clear();
    for (Entity* e : roots) DestroyNow(*e);
  }
  // Destroyed entities leave null entries. They are squeezed out only when the list is long and
  // under half full: with 100 entries, at 49 live but not at 50.
  if (state_->entities.size() > 64 && liveEntities_ < state_->entities.size() / 2) {
    size_t out = 0;
    for (auto& e : state_->entities) {
      if (!e) continue;
      e->storage_ = out;
      state_->entities[out++] = std::move(e);
    }
    state_->entities.resize(out);
  }
}

void World::DestroyComponentNow(Component& c) {
  Entity& e = *c.entity_;
  scheduler_->StopAllOf(c.id());
  DisableComponent(c);
  if (c.awoken_) c.OnDestroy();
  // Repeated because OnDisable or OnDestroy may have started a new sequence for this owner.
  scheduler_->StopAllOf(c.id());
  scheduler_->CancelAllOf(c.id());
  Unlist(c);
  std::erase(state_->pendingAwake, &c);
  Unregister(c);
  auto it = std::find_if(e.components_.begin(), e.components_.end(),
                         [&](const auto& p) { return p.get() == &c; });
  if (it != e.components_.end()) e.components_.erase(it);
  // Rebuilt from the remaining components, since another one may share a phase bit with the
  // component just removed.
  e.componentPhases_ = 0;
  for (const auto& other : e.components_) e.componentPhases_ |= other->phases_;
}

void World::DestroyNow(Entity& root) {
  std::vector<Entity*> subtree;
  CollectSubtree(root, subtree);
  // Two passes: the whole subtree is disabled before any OnDestroy runs, so no component is
  // destroyed while a relative is still enabled.
  for (Entity* e : subtree)
    for (auto& c : e->components_) {
      scheduler_->StopAllOf(c->id());
      DisableComponent(*c);
    }
  for (Entity* e : subtree)
    for (auto& c : e->components_) {
      if (c->awoken_) {
        // Cleared first so that OnDestroy runs once.
        c->awoken_ = false;
        c->OnDestroy();
      }
      scheduler_->StopAllOf(c->id());
      scheduler_->CancelAllOf(c->id());
    }
  // Destroy callbacks may have created children under the dying subtree.
  subtree.clear();
  CollectSubtree(root, subtree);
  if (Transform* parent = root.transform_->parent_) std::erase(parent->children_, root.transform_);
  root.transform_->parent_ = nullptr;
  root.transform_->MarkWorldDirty();
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    Entity* e = *it;
    for (auto& c : e->components_) {
      Unlist(*c);
      std::erase(state_->pendingAwake, c.get());
      Unregister(*c);
    }
    Unregister(*e);
    --liveEntities_;
    // Leaves a null entry rather than shifting the list, so the storage_ of other entities stays
    // valid; loops over entities must skip nulls.
    state_->entities[e->storage_].reset();
  }
}

Entity* World::FindWithTag(std::string_view tag) const {
  for (const auto& e : state_->entities)
    if (e && !e->destroyRequested_ && e->activeInHierarchy_ && e->tag_ == tag) return e.get();
  return nullptr;
}

Entity* World::Find(std::string_view path) const {
  // For "Map/Goal" the root name is "Map" and the rest "Goal"; without a slash the whole path
  // names a root. If one root lacks the child, the search goes on to the next root of that name.
  // Inactive entities are found too, unlike in FindWithTag.
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& e : state_->entities) {
    if (!e || e->destroyRequested_ || e->transform_->parent_ || e->name_ != rootName) continue;
    if (slash == std::string_view::npos) return e.get();
    if (Transform* t = e->transform_->Find(path.substr(slash + 1))) return &t->entity();
  }
  return nullptr;
}

void World::ForEachEntity(const std::function<void(Entity&)>& fn) const {
  // Indexed, so fn may create entities; those are appended and visited as well.
  for (size_t i = 0; i < state_->entities.size(); ++i)
    if (state_->entities[i]) fn(*state_->entities[i]);
}

std::vector<Entity*> World::RootEntities(const Scene* scene) const {
  std::vector<Entity*> out;
  for (const auto& e : state_->entities)
    if (e && !e->transform_->parent_ && (!scene || e->scene_ == scene)) out.push_back(e.get());
  return out;
}

// ---------------------------------------------------------------------------
// Scenes

Scene* World::GetScene(std::string_view name) const {
  for (const auto& s : state_->scenes)
    if (s->name() == name && !s->unloading_) return s.get();
  return nullptr;
}

Scene& World::CreateScene(std::string name) {
  // Scenes are held by pointer, so Scene references, activeScene_ and persistent_ stay valid when
  // the list grows.
  state_->scenes.push_back(std::make_unique<Scene>(std::move(name), state_->nextSceneHandle++));
  state_->scenes.back()->loaded_ = true;
  return *state_->scenes.back();
}

void World::DontDestroyOnLoad(Entity& entity) {
  // The whole tree moves, even when a child is passed, because unloading picks the entities to
  // destroy by the scene of their root.
  Entity& root = entity.transform_->root()->entity();
  std::vector<Entity*> subtree;
  CollectSubtree(root, subtree);
  for (Entity* e : subtree) e->scene_ = persistent_;
}

void World::SetSceneLoader(SceneLoader loader) { state_->sceneLoader = std::move(loader); }

void World::LoadSceneAsync(std::string name) {
  state_->sceneOps.push_back({std::move(name), true});
}

void World::UnloadSceneAsync(std::string name) {
  state_->sceneOps.push_back({std::move(name), false});
}

Scene* World::LoadScene(std::string name) {
  Scene& scene = CreateScene(name);
  scene.loaded_ = false;
  Scene* previous = activeScene_;
  // Active during the load, so entities the loader creates without a parent land in this scene.
  activeScene_ = &scene;
  bool ok = state_->sceneLoader ? state_->sceneLoader(*this, scene) : false;
  activeScene_ = previous;
  if (!ok) {
    if (!state_->sceneLoader) Log::Error("no scene loader is installed; cannot load scene " + name);
    // A failed load is undone completely. The entities must be gone before the scene is erased, as
    // they point to it.
    std::vector<Entity*> roots = RootEntities(&scene);
    for (Entity* e : roots) Destroy(*e);
    FlushDestroyed();
    std::erase_if(state_->scenes, [&](const auto& s) { return s.get() == &scene; });
    return nullptr;
  }
  scene.loaded_ = true;
  sceneLoaded.Emit(scene);
  return &scene;
}

void World::ProcessSceneOps() {
  if (state_->sceneOps.empty()) return;
  // Operations queued by a loader or listener during this pass wait for the next call.
  std::vector<State::SceneOp> ops = std::move(state_->sceneOps);
  state_->sceneOps.clear();
  for (State::SceneOp& op : ops) {
    if (op.load) {
      LoadScene(op.name);
      continue;
    }
    Scene* scene = GetScene(op.name);
    if (!scene || scene == persistent_) {
      Log::Error("cannot unload scene " + op.name + ": it is not loaded");
      continue;
    }
    // Hides the scene from GetScene while the destroy callbacks run.
    scene->unloading_ = true;
    for (Entity* e : RootEntities(scene)) Destroy(*e);
    FlushDestroyed();
    if (activeScene_ == scene) {
      activeScene_ = persistent_;
      // There is no break, so the last scene still loaded wins; with Main, A and B, unloading an
      // active B makes A active. The persistent scene is the fallback.
      for (const auto& s : state_->scenes)
        if (s.get() != scene && s.get() != persistent_ && !s->unloading_) activeScene_ = s.get();
    }
    auto owned = std::find_if(state_->scenes.begin(), state_->scenes.end(),
                              [&](const auto& s) { return s.get() == scene; });
    // Keeps the scene alive past its removal from the list, so sceneUnloaded listeners can still
    // read it.
    std::unique_ptr<Scene> keep = std::move(*owned);
    state_->scenes.erase(owned);
    keep->loaded_ = false;
    sceneUnloaded.Emit(*keep);
  }
}

// ---------------------------------------------------------------------------
// Hooks and application notifications

uint64_t World::AddFrameHook(FrameStage stage, std::function<void()> fn) {
  state_->hooks.push_back({state_->nextHookId, stage, std::move(fn)});
  return state_->nextHookId++;
}

void World::RemoveFrameHook(uint64_t id) {
  // Only marked: the hook may be the one running now.
  for (State::Hook& h : state_->hooks)
    if (h.id == id) h.removed = true;
}

void World::RunHooks(FrameStage stage) {
  // Read once, so a hook that switches the timers does not leave the end measured without a start.
  const bool timed = stageTimers_.enabled();
  const auto began = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  std::deque<State::Hook>& hooks = state_->hooks;
  // Fixed before the loop, so a hook added by a hook first runs next time; the deque keeps the
  // running function in place meanwhile.
  const size_t n = hooks.size();
  for (size_t i = 0; i < n; ++i)
    if (hooks[i].stage == stage && !hooks[i].removed && hooks[i].fn) hooks[i].fn();
  std::erase_if(hooks, [](const State::Hook& h) { return h.removed; });
  if (timed)
    stageTimers_.Add(stage, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now() - began)
                                .count());
}

namespace {

// Listeners are gathered as ids first, so a callback may create or destroy components. One
// destroyed meanwhile is skipped, but one merely disabled after the gathering is still called.
template <class Fn>
void ForEachListening(const std::vector<std::unique_ptr<Entity>>& entities, uint32_t bit, Fn fn) {
  std::vector<ObjectId> ids;
  for (const auto& e : entities)
    if (e)
      for (const auto& c : e->components())
        if ((c->phases() & bit) && c->isActiveAndEnabled()) ids.push_back(c->id());
  for (ObjectId id : ids)
    if (auto* c = static_cast<Component*>(ResolveObject(id))) fn(*c);
}

}  // namespace

void World::NotifyFocus(bool focused) {
  ForEachListening(state_->entities, kPhaseFocus,
                   [&](Component& c) { c.OnApplicationFocus(focused); });
}

void World::NotifyPause(bool paused) {
  ForEachListening(state_->entities, kPhasePause,
                   [&](Component& c) { c.OnApplicationPause(paused); });
}

void World::NotifyQuit() {
  // Several paths lead to a quit (the loop, a signal, the program's end); the
  // components hear of it once.
  if (state_->quitNotified) return;
  // Set before the callbacks, so a component that triggers another quit from its handler does not
  // restart the round.
  state_->quitNotified = true;
  ForEachListening(state_->entities, kPhaseQuit, [&](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace eng
