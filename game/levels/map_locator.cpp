#include "game/levels/map_locator.h"

ENG_REGISTER_COMPONENT(game::MapLocator)
