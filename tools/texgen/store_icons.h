#pragma once
// Store icons: a preview of each character skin in its colours, a ring per
// ability in its ring colour, pet 0 ("no pet", a crossed-out ring), and the
// lock and coin of the price tags (the pets themselves: pet_icons.h). Drawn from a
// few rounded shapes and rings with a dark rim, like the weapon icons.
#include <filesystem>

// Writes Skin0..11, Hability0..5, Pet0, Lock and Coin .png into `dir`.
bool WriteStoreIcons(const std::filesystem::path& dir);
