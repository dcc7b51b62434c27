#pragma once
// World: owns everything of one running game — scenes, entities and their
// components, the clocks, the random generator, input, the schedulers and the
// services (resources, preferences, audio, physics, pool, analytics...).
// Exactly one World is current at a time; tests make a fresh one per test, and
// everything hung on it (services, game singletons) ends with it.
//
// The frame (World::Tick) runs in this fixed order:
//   1. input   2. Start of newly enabled components   3. fixed physics steps
//   4. Update, then path-finding agents move   5. due scheduled calls, then
//   due sequences   6. animation and particles  7. LateUpdate   8. audio and
//   render   9. deferred destroys.
//
// This header is what components, services and tests call. The World's own
// storage (entities, scenes, phase lists, queues, frame hooks) is declared in
// world.h, which only the core's own sources include: changing how the World
// keeps its things recompiles those few files, not every component.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/signal.h"
#include "engine/core/stage_timers.h"
#include "engine/core/time.h"

namespace eng {

class Input;
class Scheduler;

// Points of the frame where engine modules hook their systems in.
enum class FrameStage {
  Input,        // after the raw input was read (UI pointer routing)
  PhysicsStep,  // the simulation step, after the physics-step callbacks
  Contacts,     // trigger and collision notifications of that step
  Navigate,     // path-finding agents move, right after Update
  Animate,      // animators and particle systems
  Audio,
  Render,
  EndOfFrame,   // after deferred destroys
};
static_assert(static_cast<size_t>(FrameStage::EndOfFrame) < StageTimers::kStages);

class World {
 public:
  explicit World(uint64_t seed = 0);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The World that is alive now; null when there is none.
  static World* Current();

  // --- Entities -----------------------------------------------------------
  // A new active entity in the active scene (or under `parent`). Components
  // added to it get their callbacks at once unless a construction is open.
  Entity& CreateEntity(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame: disable, then destroy callbacks.
  void Destroy(Entity& entity);
  void Destroy(Component& component);
  // Applies pending destroys now (between frames, in tests, at teardown).
  void FlushDestroyed();

  // While a construction is open, creation and enable callbacks wait; closing
  // the outermost one runs them in hierarchy order. Templates use this so a
  // whole copy exists before any of its components wakes up.
  void BeginConstruction();
  void EndConstruction();

  Entity* FindWithTag(std::string_view tag) const;  // first active one
  // A root entity by name, or a path from a root ("Canvas/Lobby/Level").
  Entity* Find(std::string_view path) const;
  void ForEachEntity(const std::function<void(Entity&)>& fn) const;  // creation order
  std::vector<Entity*> RootEntities(const Scene* scene = nullptr) const;
  size_t entityCount() const { return liveEntities_; }

  // --- Scenes -------------------------------------------------------------
  Scene& activeScene() const { return *activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  Scene& persistentScene() const { return *persistent_; }
  Scene* GetScene(std::string_view name) const;
  Scene& CreateScene(std::string name);  // empty and loaded
  // Keeps a root entity (with its children) alive across scene unloads.
  void DontDestroyOnLoad(Entity& entity);
  // Fills a scene with its content; installed by the resource module.
  using SceneLoader = std::function<bool(World&, Scene&)>;
  void SetSceneLoader(SceneLoader loader);
  // Additive and asynchronous: the scene is filled at the start of the next
  // frame, then sceneLoaded is raised. Returns false for an unknown scene name
  // only when the loader says so (at that time an error is logged).
  void LoadSceneAsync(std::string name);
  void UnloadSceneAsync(std::string name);
  // Immediate form, for the first scene of a run and tests.
  Scene* LoadScene(std::string name);
  Signal<Scene&> sceneLoaded;
  Signal<Scene&> sceneUnloaded;

  // --- Clocks, randomness, input, schedulers -----------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return *input_; }
  Scheduler& scheduler() { return *scheduler_; }
  double preciseTime() const { return scaledClock_; }

  // --- Services: one object of each type per World, made on first use, ended
  // with the World in reverse order of creation.
  template <class T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    auto owned = std::make_shared<T>();
    T& ref = *owned;
    services_.push_back({std::type_index(typeid(T)), &typeid(T), owned});
    return ref;
  }
  template <class T>
  T* FindService() const {
    // Components ask for their module by the million a frame: the type's
    // own record is compared first, which is one pointer; telling apart two
    // types by name (the same type seen from two libraries) is the fallback.
    const std::type_info& type = typeid(T);
    for (const auto& s : services_)
      if (s.info == &type) return static_cast<T*>(s.object.get());
    for (const auto& s : services_)
      if (s.type == std::type_index(type)) return static_cast<T*>(s.object.get());
    return nullptr;
  }
  template <class T>
  void SetService(std::shared_ptr<T> object) {
    for (auto& s : services_)
      if (s.type == std::type_index(typeid(T))) {
        s.object = object;
        return;
      }
    services_.push_back({std::type_index(typeid(T)), &typeid(T), std::move(object)});
  }

  // --- The frame -----------------------------------------------------------
  void Tick(float unscaledDeltaTime);
  uint64_t AddFrameHook(FrameStage stage, std::function<void()> fn);
  void RemoveFrameHook(uint64_t id);
  // Sequences waiting for a physics step resume after it; the physics module
  // raises this itself when it steps outside Tick (never in the normal loop).
  void RunPhysicsStep();
  // Per-stage clocks of the hooked stages, off unless a benchmark turns them on.
  StageTimers& stageTimers() { return stageTimers_; }

  // --- Application notifications (focus, pause, quit) ---------------------
  void NotifyFocus(bool focused);
  void NotifyPause(bool paused);
  void NotifyQuit();  // once per World; later calls do nothing
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Handle table lookups (Ref<T>).
  Object* Resolve(ObjectId id) const;
  uint32_t serial() const { return serial_; }

 private:
  friend class Entity;
  friend class Component;
  friend class Transform;

  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  struct ServiceEntry {
    std::type_index type;
    const std::type_info* info;
    std::shared_ptr<void> object;
  };
  struct State;  // world.h
  using PhaseList = std::vector<Component*>;

  void Register(Object& object);
  void Unregister(Object& object);
  void RunHooks(FrameStage stage);

  // Lifecycle, driven by Entity and Component.
  void ComponentAttached(Component& c);
  void Activate(Entity& e);         // entity became active in hierarchy
  void Deactivate(Entity& e);       // entity became inactive in hierarchy
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void List(Component& c);
  void Unlist(Component& c);
  void RunStarts();
  template <class Call>
  void RunPhase(PhaseList& list, Call call);
  void CompactPhase(PhaseList& list, int32_t Component::*slot);
  void ProcessSceneOps();
  void CollectSubtree(Entity& e, std::vector<Entity*>& out) const;
  void DestroyNow(Entity& e);
  void DestroyComponentNow(Component& c);

  // What every Ref read, clock read and service lookup touches stays here,
  // inline, with no hop through state_.
  uint32_t serial_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  // The rest of the World's storage, touched once or a few times a frame.
  // Declared here so it ends after the clocks, input and schedulers, as the
  // entities always have.
  std::unique_ptr<State> state_;
  size_t liveEntities_ = 0;
  Scene* activeScene_ = nullptr;
  Scene* persistent_ = nullptr;
  Time time_;
  double scaledClock_ = 0;
  Random random_;
  // Behind pointers so that only the files that read input or the scheduler
  // compile their headers.
  std::unique_ptr<Input> input_;
  std::unique_ptr<Scheduler> scheduler_;
  StageTimers stageTimers_;
  bool quitRequested_ = false;
  std::vector<ServiceEntry> services_;
};

}  // namespace eng
