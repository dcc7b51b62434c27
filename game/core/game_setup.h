#pragma once
// Starting and stopping a run of the game on a World: where content and
// saves live, the required assets checked, the first scene loaded. The
// program, the tests and the benchmarks all start the game through here.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace game {

struct GameSetup {
  std::filesystem::path assetsDir;              // holds Resources/ and Scenes/
  std::vector<std::filesystem::path> extraResourceRoots;  // generated content
  std::filesystem::path dataDir;                // prefs.json and analytics.jsonl
  std::optional<int> level;                     // play this level (sets currentLevel)
  bool writeSave = true;                        // false: the save is read, never written
  std::string language;                         // "English" or "Spanish" forces the texts' language
};

// Points the World's resources at the content folders, installs the scene
// loader and the physics layer table ("Data/Layers"); reads nothing else yet.
// StartGame does this first; tools that show content without playing (the
// map viewer) call it alone.
void SetUpResources(eng::World& world, const GameSetup& setup);

// Checks the assets a run cannot do without ("00GameGlobal", the layer table,
// the scenes "Loading" and "Game"), opens the save and analytics, and loads "Loading".
// False with `error` naming the broken asset; nothing has been written then.
bool StartGame(eng::World& world, const GameSetup& setup, std::string& error);

// The application quits: components save, analytics closes its session.
void StopGame(eng::World& world);

}  // namespace game
