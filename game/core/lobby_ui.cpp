/*
 * The label text is rebuilt from the progress record on each Update, so a level change needs no
 * event; an unset label is skipped.
 */
#include "game/core/lobby_ui.h"

#include <string>

#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {

void LobbyUI::Update() {
  if (eng::Label* label = lvl.get())
    label->text = std::to_string(GameGlobal::Instance().gameProgress->myProgress.currentLevel);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::LobbyUI)
