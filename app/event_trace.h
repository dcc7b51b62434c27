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
  // Stops tracing and closes the file.
  void Detach();
  // A write failed (said once, in an error line); the trace stopped there.
  bool failed() const { return failed_; }

 private:
  static void OnEvent(void* self, const std::string& name, const std::string* payload);
  void CheckWritten();
  std::ofstream out_;
  std::string path_;
  eng::World* world_ = nullptr;
  bool failed_ = false;
};

}  // namespace app
