/*
 * Gets the World's one GameGlobal service and, on the first call, ties it to the global entity. An
 * entity that already carries the tag is used before a new template copy, and a bare one is built
 * if the template fails. Create leaves the progress and tuning references set in each case, while
 * the loader reference stays null if the entity has no FileLoader.
 */
#include "game/core/game_global.h"

#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "game/core/global_variables.h"
#include "game/core/loader.h"
#include "game/progress/game_progress.h"

namespace game {

GameGlobal& GameGlobal::Instance() {
  eng::World& world = *eng::World::Current();
  GameGlobal& g = world.Service<GameGlobal>();
  if (!g.created_) {
    // Set before Create runs, so a nested call to Instance while the entity is being built returns
    // this object, its references still unset, instead of entering Create again.
    g.created_ = true;
    g.Create();
  }
  return g;
}

void GameGlobal::Create() {
  eng::World& world = *eng::World::Current();
  eng::Entity* entity = world.FindWithTag(kTag);
  if (!entity) {
    entity = eng::Instantiate(eng::TemplateRef(kTemplate), eng::Vec3{}, eng::Quat::identity());
    if (entity) {
      entity->SetName(kTemplate);
    } else {
      // The start-up check refuses to run without this template; here (tests,
      // tools) the game still gets working progress rather than a crash.
      eng::Log::Error(std::string("the global entity template \"") + kTemplate +
                      "\" could not be loaded; using a bare global entity");
      entity = &world.CreateEntity(kTemplate);
      entity->SetTag(kTag);
      entity->AddComponent<GlobalVariables>();
      entity->AddComponent<GameProgress>();
      entity->AddComponent<FileLoader>();
    }
  }
  world.DontDestroyOnLoad(*entity);
  singletonObject = entity;
  global = entity->GetComponent<GlobalVariables>();
  gameProgress = entity->GetComponent<GameProgress>();
  file = entity->GetComponent<FileLoader>();
  if (!gameProgress) {
    eng::Log::Error(std::string("the global entity \"") + kTemplate +
                    "\" has no GameProgress; adding one");
    gameProgress = &entity->AddComponent<GameProgress>();
  }
  if (!global) global = &entity->AddComponent<GlobalVariables>();
}

}  // namespace game
