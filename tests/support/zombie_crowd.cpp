/*
 * Fills a band ahead of the lobby's character with zombies from the real templates and turns them
 * into a render list. The constructor starts the game, spawns the crowd and ticks the World once;
 * after that the World is not ticked here, and Animate writes the transforms directly. Fill does
 * not pose anything itself, so Animate(t) has to come before it for the list to show time t. A
 * failed constructor leaves its reason in error_.
 */
#include "tests/support/zombie_crowd.h"

#include <cmath>

#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/platform/screen.h"
#include "engine/render/render_list.h"
#include "engine/render/scene_bridge.h"
#include "engine/render/texture.h"
#include "engine/services/object_pool.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"

namespace testing_support {
namespace {

// The band ahead of the character, in units from it.
constexpr float kBandWidth = 22, kBandNear = 2, kBandFar = 42;
constexpr float kWalkSpeed = 1.6f;  // units a second
constexpr float kStrideDeg = 28;    // leg swing either way
constexpr float kStepsPerSecond = 1.6f;
constexpr float kTwoPi = 6.2831853f;
constexpr std::array<const char*, 3> kKinds = {"Enemies/Walker", "Enemies/Runner", "Enemies/Brute"};
// The order matters: Animate's angles are matched to these limbs by index.
constexpr std::array<const char*, 4> kLimbs = {"GR/LegLeft", "GR/LegRight", "GR/ArmLeft", "GR/ArmRight"};

}  // namespace

ZombieCrowd::ZombieCrowd(int zombies) {
  if (!run_.started() || !run_.UntilLobby()) {
    error_ = "the game did not reach its lobby: " + run_.startError();
    return;
  }
  run_.StopRecording();
  run_.world().Service<eng::Screen>().SetSize(kWidth, kHeight);
  game::Player* player = game::GameManager::instance ? game::GameManager::instance->player.get() : nullptr;
  if (!player) {
    error_ = "no character in the lobby";
    return;
  }
  target_ = player->playerRotation->position();
  eng::ObjectPool& pool = run_.world().Service<eng::ObjectPool>();
  uint32_t seed = 12345;
  // A fixed seed gives the same crowd on every run. The upper 24 bits divided by 2^24 give a value
  // from 0 up to but not including 1, and a float holds 24 bits exactly.
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  members_.reserve(static_cast<size_t>(zombies));
  for (int i = 0; i < zombies; ++i) {
    const char* kind = kKinds[static_cast<size_t>(i) % kKinds.size()];
    Member m;
    // Across the band this gives -11 to 11, and along it 2 to 42, both relative to the character.
    m.x = (next() - 0.5f) * kBandWidth;
    m.z = kBandNear + next() * (kBandFar - kBandNear);
    m.phase = next() * kTwoPi;
    // Each at its own place in the band: thousands of bodies spawned on one
    // point would make the one physics step below a pile of every pair.
    eng::Entity* e = pool.Spawn(eng::TemplateRef(kind), target_ + eng::Vec3{m.x, 0, m.z}, eng::Quat::identity());
    if (!e) {
      error_ = std::string("the template ") + kind + " did not spawn";
      return;
    }
    m.root = &e->transform();
    for (size_t l = 0; l < kLimbs.size(); ++l) {
      m.limbs[l] = m.root->Find(kLimbs[l]);
      if (!m.limbs[l]) {
        error_ = std::string(kind) + " has no " + kLimbs[l];
        return;
      }
      // Kept so that Animate can apply each swing to the original pose; applied to the current
      // rotation, the swings would add up from call to call.
      m.rest[l] = m.limbs[l]->localRotation();
    }
    members_.push_back(m);
  }
  // The zombies' own start callbacks, once.
  run_.Frames(1);
  smoke_.SetTexture(eng::kMainTex, eng::MakeSolidTexture("Puff", {1, 1, 1, 0.6f}, 16, 16));
  Animate(0);
}

// Walking depends on the time since the previous call, while the limb swing depends on t alone. At
// z = 2.01 a step of 1/60 s leads to about 1.98, which wraps to 41.98. The wrap adds the band's 40
// units only once, so a single step must not exceed 25 seconds.
void ZombieCrowd::Animate(float t) {
  const float step = t - lastTime_;
  lastTime_ = t;
  for (Member& m : members_) {
    m.z -= kWalkSpeed * step;
    if (m.z < kBandNear) m.z += kBandFar - kBandNear;
    const eng::Vec3 at{target_.x + m.x, target_.y, target_.z + m.z};
    // Only x and z are used, which keeps the body upright. As z stays at 2 or more, the direction
    // never shrinks to zero.
    const eng::Vec3 toTarget = target_ - at;
    m.root->SetPositionAndRotation(at, eng::Quat::LookRotation({toTarget.x, 0, toTarget.z}, eng::Vec3::up()));
    // One full swing takes 0.625 seconds. At its peak of 28 degrees the legs stand at 28 and -28
    // and the arms at -14 and 14, each arm against the leg on its side.
    const float swing = std::sin(m.phase + t * kStepsPerSecond * kTwoPi) * kStrideDeg;
    const std::array<float, 4> angles = {swing, -swing, -swing * 0.5f, swing * 0.5f};
    for (size_t l = 0; l < m.limbs.size(); ++l)
      m.limbs[l]->SetLocalRotation(m.rest[l] * eng::Quat::Euler(angles[l], 0, 0));
  }
}

void ZombieCrowd::Fill(float t, int particles, eng::RenderList& list) {
  eng::BuildRenderList(run_.world(), kWidth, kHeight, list);
  eng::ParticleBatch& batch = list.particles.emplace_back();
  // The list keeps a pointer to this object's material, so it must not be drawn after the crowd is
  // destroyed.
  batch.material = &smoke_;
  batch.particles.resize(static_cast<size_t>(particles));
  for (size_t i = 0; i < batch.particles.size(); ++i) {
    const float f = static_cast<float>(i);
    // Runs from 0 to 2 and starts over, shifted by 0.013 for each particle. At 1 a particle is 2
    // units up with alpha 0.5; near 2 it has faded out, which hides the jump back down.
    const float life = std::fmod(t + f * 0.013f, 2.f);
    batch.particles[i] = {{target_.x + std::sin(f) * 8, target_.y + life * 2, target_.z + 8 + std::cos(f * 1.3f) * 8},
                          0.3f + life * 0.2f, {1, 0.6f, 0.2f, 1 - life / 2}, f * 10 + t * 90};
  }
}

}  // namespace testing_support
