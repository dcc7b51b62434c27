/*
 * Each frame the two axes drive the walk animation, the body's velocity and the facing; a missing
 * animator or body skips only its own part.
 */
#include "game/player/character_locomotion.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/input.h"

namespace game {

void CharacterLocomotion::Start() {
  animator = GetComponent<eng::Animator>();
  rb = GetComponent<eng::Rigidbody>();
}

void CharacterLocomotion::Update() {
  const eng::Input& in = world().input();
  input = {in.GetAxis("Horizontal"), in.GetAxis("Vertical")};
  if (eng::Animator* a = animator.get()) {
    a->SetFloat("InputX", input.x);
    a->SetFloat("InputY", input.y);
  }
  // Overwrites vertical velocity with 0 as well. The axes are not normalized here, so both at 1
  // give about 14.1 units per second.
  if (eng::Rigidbody* body = rb.get()) body->SetVelocity(eng::Vec3{input.x, 0, input.y} * kSpeed);
  eng::Transform& t = transform();
  // At 60 frames per second the blend is about 0.12 a frame. With the axes at rest it only
  // shortens the forward vector, so the direction holds.
  const eng::Vec3 facing =
      eng::Lerp(t.forward(), eng::Vec3{input.x, 0, input.y}, world().time().deltaTime * kTurnRate);
  t.LookAt(t.position() + facing, t.up());
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::CharacterLocomotion)
