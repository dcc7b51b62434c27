/*
 * Starts the entity's own AudioSource from OnEnable, reading the sound setting afresh at each
 * enabling.
 */
#include "game/sound/emit_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {

void EmitSound::OnEnable() {
  GameProgress* p = GameGlobal::Instance().gameProgress.get();
  // Only a stored 1 lets it play; no record means silence.
  if (!p || p->useSound != 1) return;
  if (auto* source = GetComponent<eng::AudioSource>()) source->Play();
}

void EmitSound::Reflect(eng::Fields<EmitSound>&) {}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EmitSound)
