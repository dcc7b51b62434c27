#pragma once
// Bullet: a pooled projectile. It flies straight along its forward axis,
// probes 1.5 units ahead each physics step on the enemy layer, hands a hit
// to the struck CollisionTarget when that carries the bullet's tag, and goes
// back to the object pool when spent or when its time runs out.
#include <cstdint>
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "game/weapons/hit_event.h"

namespace game {

class Bullet : public eng::Component {
  ENG_COMPONENT(Bullet)

 public:
  static constexpr float kProbeLength = 1.5f;       // units ahead
  static constexpr uint32_t kEnemyMask = 1u << 9;   // the "Enemy" layer

  HitEvent onCollision;   // after a hit that passed the tag filter
  float timeToLive = 2;   // seconds of flight
  std::string hitSound;   // effect of each hit that passed the tag filter
  bool piercing = false;  // flies on after striking a CollisionTarget
  std::string target;     // tag a struck CollisionTarget must carry
  std::string id;         // damage source id
  int32_t value = 1;      // damage
  bool moved = false;     // has flown one frame; the probe waits for it
  float speed = 10;       // units per second
  float currentTime = 0;  // seconds of flight left

  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

  // A bullet that could never hit anything is refused at load.
  static std::string CheckConfig(const Bullet& b);
  static void Reflect(eng::Fields<Bullet>& f);
};

}  // namespace game
