#pragma once
// Weapon button icons: a side-on silhouette of each weapon, muzzle to the
// right, drawn from a few rounded shapes with a dark rim so they read on any
// background.
#include <filesystem>

// Writes Pistol, Shotgun, Flamer, Launcher and Blaster .png into `dir`.
bool WriteWeaponIcons(const std::filesystem::path& dir);
