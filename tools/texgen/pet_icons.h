#pragma once
// Pet icons drawn from the pets' own templates (Pets/PetN.json and the base
// they name): every mesh part of the model, with its material's colour, seen
// from the front left and a little above, lit from the upper left, inside the
// dark outline of the other icons. A pet whose model changes gets a new icon
// at the next build.
#include <filesystem>
#include <string>

// Writes Pet<N>.png into `dir` for the pet template Pets/Pet<N> (N = 1..count)
// of `resources` (the assets' Resources folder). False, with `error` saying
// which file and what, when a template cannot be read.
bool WritePetIcons(const std::filesystem::path& resources, int count,
                   const std::filesystem::path& dir, std::string& error);
