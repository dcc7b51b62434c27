#pragma once
// Move360: walks the character's body in any direction on the ground from
// the pan offset of the touch input (one unit of steering per 100 pixels of
// drag, full speed at about 67 pixels, nothing within about 17), and turns
// it smoothly towards where it walks unless the player has taken over its
// facing to aim. The body is a physics body moved by explicit position
// steps, at most one per rendered frame, so walls stop it; it keeps no
// velocity of its own, and a step never takes it off the ground's edge (it
// slides along the edge instead), so a map without end walls still holds
// it. The body does not fall: it floats, gravity off.
#include <cstdint>
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace eng {
class Animator;
class Rigidbody;
}

namespace game {

class Move360 : public eng::Component {
  ENG_COMPONENT(Move360)

 public:
  static constexpr float kPixelsPerUnit = 100;  // drag pixels per unit of steering
  static constexpr float kDeflectionGain = 1.5f;  // full deflection at 1 / 1.5 units
  static constexpr float kDeadZone = 0.25f;       // deflection that still stands
  static constexpr float kSpeedFactor = 0.75f;
  static constexpr float kSlowestWalk = 0.75f;    // "InputY" while walking is at least this
  // The ground: colliders of layer 11, looked for under the body from this
  // far above its feet to this far below.
  static constexpr uint32_t kGroundMask = 1u << 11;
  static constexpr float kGroundProbeAbove = 0.5f, kGroundProbeBelow = 0.5f;

  eng::Ref<eng::Transform> playerRotation;  // the body that turns
  float speed = 1;          // units per second at full deflection, before the 0.75 factor
  float rotationSpeed = 1;  // turning blend rate, per second
  bool move = false;        // a stage is running
  bool moving = false;      // a finger is down
  bool canRotate = true;    // written every frame by the player
  eng::Ref<eng::Rigidbody> rb;  // the body that moves
  eng::Ref<eng::Animator> animator;  // receives "InputY"
  bool canMove = true;
  eng::Vec3 velocity;       // units per second, from the last pan offset
  bool hasMove = false;     // a rendered frame has passed since the last move
  eng::Vec3 rotation;       // world point the body is turned to look at

  // The facing is kept until a pan says where to go, rather than turning to
  // wherever the last drag pointed (or the world origin, on the first touch).
  void Go();
  void Panning(const std::string& v);
  void StopPanning(const std::string& v);
  void Stop();
  void StageInit() { move = true; }
  void StageEnd() { move = false; }
  void ResetPosition(eng::Vec3 pos);

  void Start() override;
  void Update() override { hasMove = true; }
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // What is left of `step` from `from` so that the body stays on the ground:
  // all of it, the part along x or z that keeps to the ground (sliding
  // along the edge), or nothing. Every step where no ground lies under `from`.
  static eng::Vec3 StepOnGround(eng::Vec3 from, eng::Vec3 step);

  static void Reflect(eng::Fields<Move360>& f);

 private:
  void SetInputY(float value);
};

}  // namespace game
