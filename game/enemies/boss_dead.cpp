/*
 * Disabling the component during a stage sets off the burst. Generate asks for the sound, then
 * picks one spot per coin and sends each position out as a JSON payload. The spots gather in
 * useds, which is how a later coin keeps clear of the earlier ones.
 */
#include "game/enemies/boss_dead.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/math/number_format.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"
#include "game/enemies/disc_scatter.h"
#include "game/sound/sound_controller.h"

namespace game {

namespace {
constexpr size_t kPayloadRoom = 96;
}

void BossDead::Awake() {
  // A negative count cast to size_t would ask for an enormous reserve, so it becomes 0.
  useds.reserve(static_cast<size_t>(numOfCoins > 0 ? numOfCoins : 0));
  payload_.reserve(kPayloadRoom);
}

void BossDead::OnDisable() {
  if (GameManager::instance && GameManager::instance->inStage) Generate();
}

void BossDead::Generate() {
  SoundController::Request(deathSound);
  useds.clear();
  const float r = radious;
  // The disc's area grows in step with the number of coins: radious 0.3 and 10 coins give
  // sqrt(0.9), a radius of about 0.95 units.
  const float burst = std::sqrt(r * r * static_cast<float>(numOfCoins));
  const eng::Vec3 centre = transform().position();
  int crowded = 0;
  for (int32_t i = 0; i < numOfCoins; ++i) {
    eng::Vec3 p;
    // A false return still fills p, so a crowded coin is spawned too and only counted for the log.
    if (!DiscScatter::RandomCircle(world().random(), centre, burst, r, useds, p)) ++crowded;
    eng::WriteJson(p, payload_);
    EventManager::instance().InvokeEvent(ev::kSpawnDrop, payload_);
  }
  if (crowded > 0)
    eng::Log::Error("BossDead " + transform().Path() + ": " + std::to_string(crowded) + " of " +
                    std::to_string(numOfCoins) + " coins found no spot " + eng::FormatFloat(r) +
                    " from the others; each lies at the roomiest of " + std::to_string(DiscScatter::kTries) +
                    " tries");
}

void BossDead::Reflect(eng::Fields<BossDead>& f) {
  f.Field("deathSound", &BossDead::deathSound)
      .Field("radious", &BossDead::radious)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("numOfCoins", &BossDead::numOfCoins)
      .Check(+[](int32_t v) { return v >= 0; }, "must be 0 or more")
      .Field("prefab", &BossDead::prefab);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::BossDead)
