#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "engine/particles/canvas_space.h"
#include "engine/particles/particle_shape.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;  // units per second², times main.gravityModifier
// A shorter cycle would make a looping system spin through many cycles per
// frame for nothing.
constexpr float kMinDuration = 0.01f;

// Visits every particle system below `t` (not those of t's own entity) in
// hierarchy order until fn returns true; says whether one did.
template <class Fn>
bool AnyBelow(const Transform& t, Fn&& fn) {
  for (Transform* child : t.children()) {
    for (const auto& c : child->entity().components())
      if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && fn(*ps)) return true;
    if (AnyBelow(*child, fn)) return true;
  }
  return false;
}

template <class Fn>
void ForEachBelow(const Transform& t, Fn&& fn) {
  AnyBelow(t, [&fn](ParticleSystem& ps) {
    fn(ps);
    return false;
  });
}

float AgeFraction(const ParticleSystem::Particle& p) {
  if (p.startLifetime <= 0) return 1;
  return Clamp01(1 - p.remainingLifetime / p.startLifetime);
}

}  // namespace

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
  f.Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("collision", &ParticleSystem::collision)
      .Field("material", &ParticleSystem::material);
}

// --- Control -----------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
  if (!emitting_) {
    Reserve();
    emitting_ = true;
    playing_ = true;
    cycleTime_ = 0;
    rateDebt_ = 0;
  }
  if (withChildren) ForEachBelow(transform(), [](ParticleSystem& ps) { ps.Play(false); });
}

void ParticleSystem::Stop(bool withChildren) {
  emitting_ = false;
  Settle();
  if (withChildren) ForEachBelow(transform(), [](ParticleSystem& ps) { ps.Stop(false); });
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  Settle();
  if (withChildren) ForEachBelow(transform(), [](ParticleSystem& ps) { ps.Clear(false); });
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Reserve();
  const Frame frame = CurrentFrame();
  for (int i = 0; i < count && !full(); ++i) Spawn(frame, 0);
  if (!particles_.empty()) playing_ = true;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (emitting_ || !particles_.empty()) return true;
  if (!withChildren) return false;
  return AnyBelow(transform(), [](ParticleSystem& ps) {
    return ps.isActiveAndEnabled() && (ps.emitting_ || !ps.particles_.empty());
  });
}

// --- Live particles ----------------------------------------------------------

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out.assign(particles_.begin(), particles_.end());
  return particleCount();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
  Reserve();
  size_t n = count < 0 ? particles.size() : std::min(particles.size(), static_cast<size_t>(count));
  n = std::min(n, capacity());
  particles_.clear();
  for (size_t i = 0; i < n; ++i)
    if (particles[i].remainingLifetime > 0) particles_.push_back(particles[i]);
  // Particles handed to a stopped system still fly and die like emitted ones.
  if (!particles_.empty()) playing_ = true;
  Settle();
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.size;
  return p.size * sizeOverLifetime.size.Evaluate(AgeFraction(p));
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.color;
  return p.color * colorOverLifetime.color.Evaluate(AgeFraction(p));
}

// --- Simulation --------------------------------------------------------------

void ParticleSystem::Advance(float dt) {
  if (!playing_ || dt <= 0) return;
  const Frame frame = CurrentFrame();
  // Canvas units have no colliders to strike.
  PhysicsWorld* physics =
      collision.enabled && !frame.canvas ? world().FindService<PhysicsWorld>() : nullptr;
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity += frame.gravity * dt;
    const Vec3 from = p.position;
    p.position += p.velocity * dt;
    if (physics && p.remainingLifetime > 0) Collide(p, from, frame, *physics);
  }
  RemoveExpired();
  if (emitting_) EmitOverCycle(frame, dt);
  Settle();
  if (!struck_.empty()) ReportCollisions();
}

void ParticleSystem::Collide(Particle& p, Vec3 from, const Frame& frame, PhysicsWorld& physics) {
  const Vec3 a = frame.world ? from : frame.toWorld.MultiplyPoint(from);
  const Vec3 b = frame.world ? p.position : frame.toWorld.MultiplyPoint(p.position);
  const float radius = std::max(0.0f, CurrentSize(p) * 0.5f * collision.radiusScale);
  PhysicsWorld::SweepHit hit;
  Collider* struck = physics.SphereCast(a, b, radius, collision.collidesWith.value, &hit);
  if (!struck) return;
  const ObjectId id = struck->entity().id();
  if (std::find(struck_.begin(), struck_.end(), id) == struck_.end()) struck_.push_back(id);
  p.remainingLifetime -= Clamp01(collision.lifetimeLoss) * p.startLifetime;
  if (p.remainingLifetime <= 0) return;
  // It lives on: back to where it touched, rebounding off the surface.
  const Vec3 at = a + (b - a) * hit.fraction;
  const Vec3 n = frame.world ? hit.normal : (frame.rotation.inverse() * hit.normal).normalized();
  const Vec3 into = n * Dot(p.velocity, n);
  p.velocity = p.velocity - into - into * Clamp01(collision.bounce);
  p.position = frame.world ? at : frame.toWorld.inverse().MultiplyPoint(at);
}

void ParticleSystem::ReportCollisions() {
  // Gathered first: a listener may add components, destroy or strike again.
  listeners_.clear();
  for (const auto& c : entity().components())
    if (c->phases() & kPhaseParticleCollision) listeners_.push_back(c->id());
  World& w = world();
  for (ObjectId struckId : struck_)
    for (ObjectId listenerId : listeners_) {
      auto* struck = static_cast<Entity*>(w.Resolve(struckId));
      if (!struck || struck->destroyRequested()) break;
      auto* listener = static_cast<Component*>(w.Resolve(listenerId));
      if (listener && listener->isActiveAndEnabled() && !listener->destroyRequested())
        listener->OnParticleCollision(*struck);
    }
  struck_.clear();
}

void ParticleSystem::EmitOverCycle(const Frame& frame, float dt) {
  const float duration = std::max(main.duration, kMinDuration);
  float left = dt;
  // One pass per emission cycle the frame touches; a particle born during the
  // frame is aged by the part of the frame after its birth, so streams do not
  // clump at frame boundaries.
  while (emitting_ && left > 0) {
    const float start = cycleTime_;
    const float toEnd = duration - start;
    const bool cycleEnds = left >= toEnd;
    const float end = cycleEnds ? duration : start + left;
    const float step = end - start;
    left = cycleEnds ? left - toEnd : 0;

    if (emission.enabled) {
      if (emission.rateOverTime > 0) {
        rateDebt_ += emission.rateOverTime * step;
        // Counted wide: a rate from content may owe more particles than an
        // int holds. Nothing more is born once the system is full.
        const float owed = std::floor(rateDebt_);
        rateDebt_ -= owed;
        const int64_t n = owed < 9.0e18f ? static_cast<int64_t>(owed) : INT64_MAX;
        for (int64_t k = 0; k < n && !full(); ++k) {
          const float birth = start + step * static_cast<float>(k + 1) / static_cast<float>(n);
          Spawn(frame, (end - birth) + left);
        }
      }
      // Half-open per pass, closed at the cycle's end, so a burst timed at
      // exactly the duration still fires once.
      for (const Burst& b : emission.bursts)
        if (b.time >= start && (b.time < end || (cycleEnds && b.time <= duration)))
          for (int i = 0; i < b.count && !full(); ++i) Spawn(frame, (end - b.time) + left);
    }

    cycleTime_ = end;
    if (cycleEnds) {
      if (main.looping) cycleTime_ = 0;
      else emitting_ = false;
    }
  }
}

void ParticleSystem::Spawn(const Frame& frame, float age) {
  if (full()) return;
  Random& random = world().random();
  // The draws keep this order; the same seed then gives the same particles.
  Particle p;
  p.startLifetime = random.Range(main.startLifetime.min, main.startLifetime.max);
  const float speed = random.Range(main.startSpeed.min, main.startSpeed.max);
  p.size = random.Range(main.startSize.min, main.startSize.max);
  p.color = main.startColor;
  const ShapeSample s = SampleShape(shape, random);
  if (frame.world) {
    p.position = frame.toWorld.MultiplyPoint(s.position);
    p.velocity = frame.rotation * s.direction * speed;
  } else {
    p.position = s.position;
    p.velocity = s.direction * speed;
  }
  p.remainingLifetime = p.startLifetime - age;
  if (p.remainingLifetime <= 0) return;
  p.velocity += frame.gravity * age;
  p.position += p.velocity * age;
  particles_.push_back(p);
}

ParticleSystem::Frame ParticleSystem::CurrentFrame() const {
  Frame f;
  const Transform& t = transform();
  f.world = main.simulationSpace == SimulationSpace::World;
  const Vec3 g{0, -kGravity * main.gravityModifier, 0};
  if (CanvasSpace space; FindCanvasSpace(*this, space)) {
    // The canvas's "world" is its own local space; widgets never turn.
    f.canvas = true;
    f.toWorld = space.localToCanvas;
    f.rotation = Quat::identity();
    f.gravity = g;
    return f;
  }
  f.toWorld = t.localToWorldMatrix();
  f.rotation = t.rotation();
  f.gravity = f.world ? g : f.rotation.inverse() * g;
  return f;
}

void ParticleSystem::RemoveExpired() {
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  Settle();
}

void ParticleSystem::Settle() {
  if (!emitting_ && particles_.empty()) playing_ = false;
}

size_t ParticleSystem::capacity() const {
  return static_cast<size_t>(std::clamp(main.maxParticles, 0, kParticleLimit));
}

void ParticleSystem::Reserve() {
  // Content asking for more than the limit is told so once; the system still
  // runs, with the limit, rather than failing to allocate.
  if (main.maxParticles > kParticleLimit && !warnedLimit_) {
    warnedLimit_ = true;
    Log::Error(transform().Path() + ": ParticleSystem.main.maxParticles " +
               std::to_string(main.maxParticles) + " is above the limit of " +
               std::to_string(kParticleLimit) + "; using the limit");
  }
  particles_.reserve(capacity());
}

void ParticleSystem::Prepare() {
  Reserve();
  ParticleWorld::Of(world()).ExpectSystem();
}

// --- Lifecycle ---------------------------------------------------------------

void ParticleSystem::OnEnable() {
  ParticleWorld::Of(world()).Add(*this);
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  if (ParticleWorld* pw = world().FindService<ParticleWorld>()) pw->Remove(*this);
  // A system switched off keeps nothing, so an effect taken again from a pool
  // starts clean.
  particles_.clear();
  emitting_ = false;
  playing_ = false;
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::ParticleSystem)
