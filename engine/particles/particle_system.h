#pragma once
// ParticleSystem: a CPU particle emitter. It owns its live particles (a buffer
// reserved up to main.maxParticles, so simulating never allocates) and
// advances them once per frame, after sequences and before LateUpdate, with
// the frame's scaled time. New particles draw from the World's random
// generator, so a run with the same seed repeats exactly.
//
// States: Play() starts emitting; the system plays while it emits or has live
// particles. Emission ends with Stop() or, when not looping, at the end of
// main.duration; the system stops once the last particle has died. Only an
// enabled component on an active entity simulates; disabling it clears its
// particles and stops it. A system on a widget of a canvas simulates in
// canvas units and is drawn with the canvas (see canvas_space.h).
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_modules.h"
#include "engine/render/material.h"

namespace eng {

class ParticleAttractor;
class PhysicsWorld;

class ParticleSystem final : public Component {
  ENG_COMPONENT(ParticleSystem)

 public:
  // One live particle as GetParticles and SetParticles exchange it. Position
  // and velocity are in the simulation space (the system's local space, or
  // the world).
  struct Particle {
    Vec3 position;
    Vec3 velocity;               // units per second
    float startLifetime = 1;     // seconds
    float remainingLifetime = 1; // seconds; 0 or less removes it
    float size = 1;              // start size, units
    Color color = Color::white();  // start colour
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  CollisionModule collision;
  std::shared_ptr<Material> material;  // Particle shader kind; empty draws white quads

  static void Reflect(Fields<ParticleSystem>& f);

  // The withChildren forms also reach every particle system below this
  // entity, inactive ones included.
  //
  // Starts a new emission cycle; nothing happens when already emitting.
  // Live particles are kept.
  void Play(bool withChildren = true);
  // Ends emission; live particles fly on and die naturally.
  void Stop(bool withChildren = true);
  // Removes every live particle; emission goes on if it was on.
  void Clear(bool withChildren = true);
  // Emits count particles now from the shape, even when not playing (the
  // system then plays until they have died).
  void Emit(int count);

  // Has live particles or is still emitting. Children that are inactive do
  // not count: they do not simulate, so they could never end.
  bool IsAlive(bool withChildren = true) const;
  bool isEmitting() const { return emitting_; }
  bool isPlaying() const { return playing_; }
  // Not playing: emission is over and every particle has died.
  bool isStopped() const { return !playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current emission cycle.
  float time() const { return cycleTime_; }

  // Copies the live particles into `out` (resized to their number, so a
  // buffer kept by the caller stops allocating) and returns their number.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles with the first `count` of `particles` (all
  // of them when count is negative), at most main.maxParticles. Particles
  // whose remaining lifetime is 0 or less are dropped at once.
  void SetParticles(const std::vector<Particle>& particles, int count = -1);
  // The live particles, read-only and without a copy.
  std::span<const Particle> particles() const { return particles_; }

  // Size and colour of a particle now, over-lifetime modules applied.
  float CurrentSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;

  // Advances the simulation by dt seconds (and, with the collision module,
  // strikes colliders on the way). The particle module calls this every
  // frame for enabled systems; tests may call it directly.
  void Advance(float dt);

  // Takes now what its first Play needs (the particle buffer, a place in the
  // particle module's list), so an effect that waits inactive and is first
  // shown in the middle of play allocates nothing then. Play does the same
  // by itself; this only brings it forward.
  void Prepare();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleAttractor;

  // The transform as it is this frame, looked up once per step.
  struct Frame {
    Mat4 toWorld;
    Quat rotation;
    Vec3 gravity;  // in the simulation space
    bool world = false;
    bool canvas = false;  // a widget of a canvas: canvas units, no physics
  };
  Frame CurrentFrame() const;
  void Spawn(const Frame& frame, float age);
  void EmitOverCycle(const Frame& frame, float dt);
  // Drops particles whose lifetime ran out, keeping the others in order.
  void RemoveExpired();
  void Settle();  // the end of play once nothing is emitting or alive
  // Sweeps one particle's move from `from` against colliders; a strike is
  // noted in struck_ and changes the particle.
  void Collide(Particle& p, Vec3 from, const Frame& frame, PhysicsWorld& physics);
  void ReportCollisions();
  void Reserve();
  // Particles one system may hold, whatever its content asks for.
  static constexpr int32_t kParticleLimit = 100000;
  size_t capacity() const;
  bool warnedLimit_ = false;
  bool full() const { return particles_.size() >= capacity(); }

  std::vector<Particle> particles_;
  std::vector<ObjectId> struck_;     // entities struck this frame, each once
  std::vector<ObjectId> listeners_;  // scratch of ReportCollisions
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float rateDebt_ = 0;  // fraction of a particle owed by rate emission
};

}  // namespace eng
