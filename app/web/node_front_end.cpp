// The node build of the program runs headless only: it has no window.
#include "app/runners.h"

namespace app {

std::unique_ptr<FrontEnd> CreateWindowFrontEnd(RunContext&, std::string& error) {
  error = "this build of the game runs under node and has no window; run it with --headless";
  return nullptr;
}

}  // namespace app
