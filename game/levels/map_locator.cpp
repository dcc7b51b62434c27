/*
 * Registers the component and its Locate method, which scenes bind.
 */
#include "game/levels/map_locator.h"

ENG_REGISTER_COMPONENT(game::MapLocator)
ENG_REGISTER_METHOD(game::MapLocator, Locate)
