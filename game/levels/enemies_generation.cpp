#include "game/levels/enemies_generation.h"

ENG_REGISTER_COMPONENT(game::EnemiesGeneration)
