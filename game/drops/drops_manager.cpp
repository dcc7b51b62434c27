#include "game/drops/drops_manager.h"

#include <cmath>
#include <optional>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_attractor.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/json_record.h"
#include "engine/render/components/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/drops/drop_rules.h"

namespace game {
namespace {

// A world position from a payload, or nothing (the error logged, naming the
// event) when it is not one.
std::optional<eng::Vec3> Position(const char* event, const std::string& payload) {
  const std::optional<eng::Vec3> p = eng::Vec3FromJson(payload);
  if (!p || !std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) {
    eng::Log::Error(std::string("DropsManager: \"") + event + "\" payload is not a position: " +
                    payload + "; no drop made");
    return std::nullopt;
  }
  return p;
}

// The burst's particle system: the first on a direct child of its root.
eng::ParticleSystem* BurstOf(eng::Entity& root) {
  for (eng::Transform* child : root.transform().children())
    if (auto* ps = child->entity().GetComponent<eng::ParticleSystem>()) return ps;
  return nullptr;
}

}  // namespace

void DropsManager::Awake() {
  EventManager& bus = EventManager::instance();
  bus.Register<&DropsManager::SpawnDrop>(ev::kSpawnDrop, this);
  bus.Register<&DropsManager::SpawnDrop2D>(ev::kShowParticleDrop, this);
}

void DropsManager::OnDestroy() {
  // The manager lives with the game scene; a test World that ends must still
  // not leave it on the bus.
  EventManager& bus = EventManager::instance();
  bus.Remove<&DropsManager::SpawnDrop>(ev::kSpawnDrop, this);
  bus.Remove<&DropsManager::SpawnDrop2D>(ev::kShowParticleDrop, this);
}

void DropsManager::SpawnDrop(const std::string& payload) {
  const std::optional<eng::Vec3> at = Position(ev::kSpawnDrop, payload);
  if (!at) return;
  drop.Instantiate(*at, eng::Quat::identity(), &transform());
}

void DropsManager::SpawnDrop2D(const std::string& payload) {
  const std::optional<eng::Vec3> at = Position(ev::kShowParticleDrop, payload);
  if (!at) return;
  eng::Camera* camera = eng::Camera::MainOf(world());
  eng::Canvas* hud = canvas.get();
  eng::RectTransform* marker = parent.get();
  if (!camera || !hud || !marker) {
    eng::Log::Error(std::string("DropsManager: no ") +
                    (!camera ? "main camera" : !hud ? "canvas" : "parent marker") +
                    " to show the coin of " + payload + " on; no burst made");
    return;
  }
  // Only x and y count: a point behind the camera still lands on the canvas.
  const eng::Vec3 viewport = camera->WorldToViewportPoint(*at);
  const eng::Vec2 size = hud->rect().size();
  marker->anchoredPosition = {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y};

  // The burst goes on the canvas, last, so it draws with the HUD and over it;
  // outside every canvas it would be neither scaled nor drawn with it.
  eng::Entity* burst = drop2D.Instantiate(&hud->transform());
  if (!burst) return;
  if (auto* rt = burst->GetComponent<eng::RectTransform>())
    rt->SetScreenPosition(marker->screenPosition());
  eng::ParticleSystem* system = BurstOf(*burst);
  if (!system) {
    // The load-time check keeps such a template out; one built in code still
    // must not leave a burst that never credits.
    eng::Log::Error("DropsManager: the burst " + drop2D.name() +
                    " has no particle system on a child of its root; no burst made");
    world().Destroy(*burst);
    return;
  }
  if (auto* attractor = burst->GetComponentInChildren<eng::ParticleAttractor>(true))
    attractor->target = eng::Ref<eng::Transform>(to.get());
  if (!system->isPlaying()) system->Play();
  particles.emplace_back(system);
  EventManager::instance().InvokeEvent(ev::kVibrate);
}

void DropsManager::Update() {
  if (particles.empty()) return;
  // Walked by index: an "AddProp" listener may spawn a new burst, which goes
  // to the end of the list and waits for the next frame.
  const size_t count = particles.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    eng::ParticleSystem* ps = particles[i].get();
    if (ps && ps->IsAlive()) {
      particles[kept++] = particles[i];
      continue;
    }
    if (!ps) continue;  // destroyed from outside before it finished: no coin
    EventManager::instance().InvokeEvent(ev::kAddProp);
    eng::Transform* root = ps->transform().parent();
    world().Destroy(root ? root->entity() : ps->entity());
  }
  // Bursts added by listeners during the walk move down behind the kept ones.
  for (size_t i = count; i < particles.size(); ++i) particles[kept++] = particles[i];
  particles.resize(kept);
}

void DropsManager::Reflect(eng::Fields<DropsManager>& f) {
  f.Field("drop", &DropsManager::drop)
      .Required()
      .Field("drop2D", &DropsManager::drop2D)
      .Required()
      .Field("to", &DropsManager::to)
      .Field("canvas", &DropsManager::canvas)
      .Field("parent", &DropsManager::parent)
      .Field("particles", &DropsManager::particles)
      .Rule(CheckDropsManager);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::DropsManager)
