#pragma once
// The raw twin of the game's stage: the same map boxes, the same zombies at
// the same places and the same route, run through Bullet and DetourCrowd
// directly, with nothing of the game or the engine in between. Agents are
// kinematic capsules placed where the crowd put them; bodies are dynamic
// capsules whose velocity is set towards the character every step; the
// character is a dynamic capsule kept on its route. What the game's frame
// costs beyond this is what the game and the engine add.
#include <string>

#include "bench/stage/figures.h"
#include "bench/stage/raw_settings.h"
#include "bench/stage/stage_layout.h"
#include "bench/stage/stage_options.h"

namespace stage_bench {

bool RunRaw(const StageOptions& options, const StageLayout& layout, const RawNavSettings& nav,
            const RawZombieSettings& zombies, const RawLayers& layers, Figures& figures, std::string& error);

}  // namespace stage_bench
