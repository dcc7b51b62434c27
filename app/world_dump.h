#pragma once
#include <string>

namespace eng {
class World;
}

namespace app {

// JSON of every active entity: path, world position, active flag and the
// type names of its components. False when the file cannot be written.
bool DumpWorld(const eng::World& world, const std::string& path, std::string& error);

}  // namespace app
