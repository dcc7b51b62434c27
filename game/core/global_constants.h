#pragma once
// Sizes of the ownership arrays of the progress record. Stored records are
// resized to these on load, so changing one keeps old saves readable.

namespace game {

inline constexpr int habilitesNum = 6;
inline constexpr int petsNum = 6;
inline constexpr int skinsNum = 12;

}  // namespace game
