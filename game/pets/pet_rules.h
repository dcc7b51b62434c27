#pragma once
// Load-time rule of the pet list: each entry names a template whose root,
// the entity that is placed behind the player, carries Follow and a physics
// body. Run when a file configuring a PetManager is read, so a bad entry is
// refused with its file and index before any pet is made.
namespace eng {
class ParseContext;
}

namespace game {

class PetManager;

bool CheckPetManager(const PetManager& manager, eng::ParseContext& ctx);

}  // namespace game
