/*
 * Sets a map up for play by sending marker positions as events and then running its spawners. A
 * missing marker is logged and the rest of the reload still goes on.
 */
#include "game/levels/map_data.h"

#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/enemies/enemy_manager.h"
#include "game/levels/enemies_generation.h"

namespace game {

void MapData::Reload() {
  EventManager& bus = EventManager::instance();
  if (eng::Transform* g = goal.get()) {
    // The marker only supplies the position; it is hidden because the real goal entity is moved
    // there.
    g->entity().SetActive(false);
    bus.InvokeEvent(ev::kRelocateGoal, eng::ToJson(g->position()));
  } else {
    eng::Log::Error("map " + entity().name() + " has no goal marker");
  }
  ReloadPlayer();
  // Must come before the generators run: they add their enemies to this same registry, and
  // clearing it afterwards would lose them.
  ClearEnemies();
  for (const auto& generator : generators)
    if (EnemiesGeneration* gen = generator.get()) gen->GenerateEnemies();
}

// Can also be called alone, to put the player back at the start without touching enemies or goal.
void MapData::ReloadPlayer() {
  if (eng::Transform* start = initialPosition.get()) {
    EventManager::instance().InvokeEvent(ev::kRelocatePlayer, eng::ToJson(start->position()));
  } else {
    eng::Log::Error("map " + entity().name() + " has no player start marker");
  }
}

void MapData::ClearEnemies() {
  if (EnemyManager::instance) EnemyManager::instance->ClearEnemies();
}

void MapData::Reflect(eng::Fields<MapData>& f) {
  f.Field("isBoss", &MapData::isBoss)
      .Field("levelNum", &MapData::levelNum)
      .Field("goal", &MapData::goal)
      .Field("initialPosition", &MapData::initialPosition)
      .Field("generators", &MapData::generators)
      .Field("GR", &MapData::GR);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::MapData)
