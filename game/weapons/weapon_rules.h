#pragma once
// Load-time rules that tie a pick-up to the rest of the content: the weapons
// it may offer are those every character has a pair for (the characters the
// loading scene's game manager lists) and the weapon button has an icon for
// (the game scene's weapon buttons). Run when a file configuring a pick-up
// is read, so a bad one is refused with its file and field before it is
// ever placed.
namespace eng {
class ParseContext;
}

namespace game {

class WeaponPicker;

bool CheckWeaponPicker(const WeaponPicker& picker, eng::ParseContext& ctx);

}  // namespace game
