#pragma once
#include <string>

namespace eng {
class World;
}

namespace app {

// JSON of every active entity: path, world position, active flag, layer,
// the type names of its components, a body's velocity and an enemy's
// life. False when the file cannot be written.
bool DumpWorld(const eng::World& world, const std::string& path, std::string& error);

}  // namespace app
