/*
 * Registers the component and its two methods with the engine.
 */
#include "game/core/disable_enable.h"

ENG_REGISTER_COMPONENT(game::DisableEnable)
ENG_REGISTER_METHOD(game::DisableEnable, Disable)
ENG_REGISTER_METHOD(game::DisableEnable, Enable)
