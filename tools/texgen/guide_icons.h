#pragma once
// The pictures that guide a new player: the hand of the first-time hints,
// and the arrow towards an off-screen goal with the lock it wears while a
// boss map's goal is shut. The arrow and the lock are white, to be tinted.
#include <filesystem>

// Writes Hand, Arrow and Lock .png into `dir`.
bool WriteGuideIcons(const std::filesystem::path& dir);
