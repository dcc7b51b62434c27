#pragma once
// Writes every bus event raised as one JSON line:
// {"frame":F,"time":T,"name":"InitStage","payload":null}
#include <fstream>
#include <string>

namespace eng {
class World;
}

namespace app {

class EventTrace {
 public:
  bool Open(const std::string& path, std::string& error);
  // Starts tracing the bus of the current World.
  void Attach(eng::World& world);
  void Detach();

 private:
  static void OnEvent(void* self, const std::string& name, const std::string* payload);
  std::ofstream out_;
  eng::World* world_ = nullptr;
};

}  // namespace app
