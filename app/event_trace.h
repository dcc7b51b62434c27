#pragma once
// Writes every bus event raised as one JSON line:
// {"frame":F,"time":T,"name":"InitStage","payload":null}
// It can also end the run once a number of stages have ended ("EndStage"),
// with or without a file.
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
  // Asks the World to quit (and save) once `stages` stages have ended; 0:
  // never.
  void QuitAfterStages(int stages) { quitAfter_ = stages; }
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
  int quitAfter_ = 0;
  int stagesEnded_ = 0;
};

}  // namespace app
