#include "app/runners.h"

namespace app {

std::unique_ptr<FrontEnd> CreateWindowFrontEnd(RunContext&, std::string& error) {
  error = "the window front end is not built yet; run with --headless";
  return nullptr;
}

int TakeScreenshot(RunContext&) { return 0; }

int RunMapViewer(RunContext&, const game::GameSetup&) { return 0; }

}  // namespace app
