#pragma once
// The event the hit relays raise: (damage source id, damage, position),
// which templates bind to EnemyController.ReceiveDamage, RocketEffect.Explode
// or anything else taking the same three values (or none).
#include <string>

#include "engine/assets/bindable_event.h"
#include "engine/math/vector.h"

namespace game {

using HitEvent = eng::BindableEvent<std::string, float, eng::Vec3>;

}  // namespace game
