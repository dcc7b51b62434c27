/*
 * Turns the entity a step further each frame and recomputes its height from the clock, so the bob
 * cannot drift away from the rest position taken in Start.
 */
#include "game/weapons/pickup_display.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/math/trig.h"

namespace game {

void PickupDisplay::Start() { rest_ = transform().localPosition(); }

void PickupDisplay::Update() {
  const eng::Time& time = world().time();
  transform().Rotate(eng::Vec3::up(), degreesPerSecond * time.deltaTime);
  // One full sine cycle per bobPeriod: with a period of 2, time 0.5 gives phase pi/2 and the full
  // rise of bobHeight.
  const float phase = 2 * 3.14159265f * time.time / bobPeriod;
  transform().SetLocalPosition(rest_ + eng::Vec3{0, bobHeight * eng::Sin(phase), 0});
}

void PickupDisplay::Reflect(eng::Fields<PickupDisplay>& f) {
  f.Field("degreesPerSecond", &PickupDisplay::degreesPerSecond)
      .Field("bobHeight", &PickupDisplay::bobHeight)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("bobPeriod", &PickupDisplay::bobPeriod)
      .Check(eng::Positive, "must be above 0");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PickupDisplay)
