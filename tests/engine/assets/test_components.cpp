/*
 * Holds the one journal that Probe's callbacks write to, and registers the test components,
 * methods and data asset with the engine.
 */
#include "tests/engine/assets/test_components.h"

namespace eng::testing {

std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

void Probe::Awake() {
  // Read inside Awake, because a reference filled in later would leave this false.
  buddyWasSetAtAwake = static_cast<bool>(buddy);
  Journal().push_back("Awake " + transform().Path());
}

void Probe::OnEnable() { Journal().push_back("OnEnable " + transform().Path()); }

ENG_REGISTER_COMPONENT(Probe)
ENG_REGISTER_COMPONENT(Receiver)
ENG_REGISTER_COMPONENT(Needy)
ENG_REGISTER_COMPONENT(Span)
ENG_REGISTER_COMPONENT(Pointer)
ENG_REGISTER_METHOD(Receiver, Hit)
ENG_REGISTER_METHOD(Receiver, Ping)
ENG_REGISTER_METHOD(Receiver, Named)
ENG_REGISTER_ASSET(TestData)

}  // namespace eng::testing
