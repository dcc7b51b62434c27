/*
 * Keeps two sizes for the charge: target, which jumps with time and kills, and currentScale, which
 * DoUpdate eases towards it. Rescale is the one place that sets the shown size, and it derives
 * radius along with it, so the two agree when Explode hands the radius to the blast sequence.
 */
#include "game/abilities/hability.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "engine/math/trig.h"
#include "engine/particles/particle_system.h"
#include "game/sound/sound_controller.h"

namespace game {

// Enabling restarts the charge, so loaded values of target, timmer and currentScale are replaced
// here.
void Hability::OnEnable() { RescaleMin(); }

// With a reference scale of 2 and a size of 4.5 the radius is 2 * 4.5 * 0.5 = 4.5.
void Hability::Rescale(float v) {
  currentScale = v;
  if (eng::Transform* t = toScale.get()) t->SetLocalScale({v, v, v});
  const eng::Transform* unit = reference.get();
  radius = (unit ? unit->localScale().x : 1.0f) * v * 0.5f;
}

void Hability::DoUpdate() {
  const float dt = world().time().deltaTime;
  if (target < MaxSize) {
    const float before = std::ceil(timmer);
    timmer += dt;
    // The ceiling changes as a second starts: going from 0 to 0.02 adds the first increment at
    // once, and the next comes after passing 1.0. One frame adds at most one increment.
    if (std::ceil(timmer) != before) target += incrementPerSecond;
  }
  const bool wasFull = full_;
  target = std::clamp(target, MinSize, MaxSize);
  full_ = target >= MaxSize;
  // Comparing with the last frame requests the sound once per filling, also when a kill supplied
  // the last step.
  if (full_ && !wasFull) SoundController::Request(chargedSound);
  // Fast while far from the target, slow near it, never beyond it.
  const float c = currentScale, t = target;
  // From 1 towards 3 with dt 0.1 the weight is 0.2, giving 1.4.
  Rescale(eng::Lerp(c, t, (t - c) * dt));
}

void Hability::Explode() {
  if (eng::Entity* e = normalParticles.get()) e->SetActive(false);
  if (eng::Entity* e = effectParticles.get()) e->SetActive(true);
  // Content that does not play its effect when shown still gets a blast
  // that plays, and so one that ends.
  if (eng::ParticleSystem* ps = EffectSystem(); ps && ps->isStopped()) ps->Play();
  StartSequence(WaitingExplode(radius));
}

void Hability::ShowCharging() {
  if (eng::Entity* e = normalParticles.get()) e->SetActive(true);
  if (eng::Entity* e = effectParticles.get()) e->SetActive(false);
}

void Hability::Load() {
  entity().SetActive(true);
  ShowCharging();
}

void Hability::Unload() { entity().SetActive(false); }

void Hability::Relocate() {
  ShowCharging();
  systems_.clear();
  entity().GetComponentsInChildren(systems_, true);
  for (eng::ParticleSystem* ps : systems_)
    if (!ps->isPlaying()) ps->Play(false);
}

void Hability::Stop() {
  systems_.clear();
  entity().GetComponentsInChildren(systems_, true);
  for (eng::ParticleSystem* ps : systems_) {
    if (!ps->isStopped()) ps->Stop(false);
    ps->Clear(false);
  }
}

// Only the target moves; the ring follows in later DoUpdate calls.
void Hability::EnemyDie() { target = std::clamp(target + incrementPerEnemy, MinSize, MaxSize); }

void Hability::RescaleMin() {
  timmer = 0;
  target = MinSize;
  Rescale(MinSize);
}

void Hability::RescaleMax() {
  target = MaxSize;
  Rescale(MaxSize);
}

float Hability::RandomCircleInit() { return world().random().Range(0.0f, 360.0f); }

// Angle 0 points along +z and a quarter turn along +x; the height stays that of the centre.
eng::Vec3 Hability::CirclePosition(eng::Vec3 center, float r, float ang) {
  return center + eng::Vec3{eng::Sin(ang) * r, 0, eng::Cos(ang) * r};
}

eng::ParticleSystem* Hability::EffectSystem() const {
  const eng::Entity* e = effectParticles.get();
  return e ? e->GetComponent<eng::ParticleSystem>() : nullptr;
}

}  // namespace game
