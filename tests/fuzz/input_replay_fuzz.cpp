// A --replay-input file, read by the input layer and played for a few frames.
//
// Property: a file that is refused leaves the replay that was running as it
// was.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/platform/input.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Input input;
  std::string error;
  std::istringstream known("{\"frame\":1,\"touches\":[{\"x\":5,\"y\":6}]}\n");
  FUZZ_CHECK(input.StartReplay(known, "known", &error));

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const bool ok = input.StartReplay(in, "fuzz", &error);
  FUZZ_CHECK(ok || error.rfind("fuzz:", 0) == 0);
  for (int frame = 0; frame < 4; ++frame) input.BeginFrame(frame);
  if (!ok) {
    input.BeginFrame(1);
    FUZZ_CHECK(input.touchCount() == 1 && input.GetTouch(0).position == (eng::Vec2{5, 6}));
  }
  return 0;
}
