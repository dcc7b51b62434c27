#pragma once
// The whole game playing the bench stage headless: the real game started as
// for a player, its level's map swapped for the bench map, the zombies
// spawned from the pool at the layout's places and registered, the
// character walking the route under a held finger dragged round, both main
// guns firing. Every frame is one physics step; the frame's stages are split
// by the engine's stage clocks.
#include <string>

#include "bench/stage/figures.h"
#include "bench/stage/stage_layout.h"
#include "bench/stage/stage_options.h"

namespace stage_bench {

// The map and the two kinds of chasing zombie, as resource names.
struct GameStageContent {
  std::string map;
  std::string agentZombie;
  std::string bodyZombie;
};

bool RunGame(const StageOptions& options, const StageLayout& layout, const GameStageContent& content,
             Figures& figures, std::string& error);

}  // namespace stage_bench
