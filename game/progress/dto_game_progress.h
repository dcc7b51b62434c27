#pragma once
// The plain progress record: everything the game remembers between runs apart
// from the settings flags. Field order is the order of the saved stream.
#include <cstdint>
#include <vector>

#include "game/core/global_constants.h"

namespace game {

struct DTOGameProgress {
  int32_t currentLevel = 1;           // level to play next, 1-based
  int32_t currency1 = 0;              // coins owned
  std::vector<int32_t> habilities;    // 1 = ability i owned; index 0 always owned
  int32_t currentHability = 0;        // selected ability
  std::vector<int32_t> pets;          // 1 = pet i owned; pet 0 means no pet
  int32_t currentPet = 0;             // selected pet, 0 = none
  std::vector<int32_t> skins;         // 1 = skin i owned
  int32_t currentSkin = 0;            // selected skin
  int32_t currentBiome = 0;           // biome index in the map catalogue

  bool operator==(const DTOGameProgress&) const = default;

  // Level 1, no coins, only the first ability, pet and skin owned and selected.
  static DTOGameProgress FirstRun() {
    DTOGameProgress p;
    p.habilities.assign(habilitesNum, 0);
    p.pets.assign(petsNum, 0);
    p.skins.assign(skinsNum, 0);
    p.habilities[0] = 1;
    p.pets[0] = 1;
    p.skins[0] = 1;
    return p;
  }
};

}  // namespace game
